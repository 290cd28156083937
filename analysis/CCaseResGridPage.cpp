// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseResGridPage.h"

#include "RecordedNothing.h"

#include "AppSettings.h"
#include "CCaseCalc.h"
#include "CGridBitmap.h"
#include "CaseResultValues.h"
#include "DriftNotice.h"
#include "ForceUnit.h"
#include "PageNotice.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

// Writes a table of texts into a grid of its size, column 0 left-aligned
// when leftFirst, every other cell centred.
template <std::size_t Rows, std::size_t Cols>
void FillGrid(CGridBitmap& grid, const std::array<std::array<std::string, Cols>, Rows>& cells, const QFont& font,
              bool leftFirst)
{
    for (std::size_t r = 0; r < Rows; ++r)
        for (std::size_t c = 0; c < Cols; ++c) {
            const QString text = QString::fromStdString(cells[r][c]);
            const int row = static_cast<int>(r);
            const int col = static_cast<int>(c);
            if (leftFirst && c == 0)
                grid.DrawCellTextLeft(row, col, text, font);
            else
                grid.DrawCellTextCenter(row, col, text, font);
        }
}

template <std::size_t Rows, std::size_t Cols>
void DrawTable(QPainter& painter, const QRect& at, const std::array<std::array<std::string, Cols>, Rows>& cells,
               const QFont& font, const QPen& pen, bool leftFirst)
{
    // Onto the page's own painter: a picture written as EMF keeps the
    // tables as lines and texts.
    CGridBitmap grid;
    grid.Attach(painter, at);
    grid.DrawGrid(static_cast<int>(Rows), static_cast<int>(Cols), &pen);
    FillGrid(grid, cells, font, leftFirst);
    grid.Detach();
}

// A font whose line (ascent plus descent) is height pixels, as a font asked
// for by its cell height is; a pixel size alone sets the em, which is
// smaller than the line, and the texts would outgrow their cells.
QFont CellHeightFont(const QString& face, int height)
{
    QFont font(face);
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Normal);
    font.setPixelSize(height);
    const int line = QFontMetrics(font).height();
    if (line > height)
        font.setPixelSize(std::max(1, height * height / line));
    return font;
}

} // namespace

CCaseResGridPage::CCaseResGridPage(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

const QImage& CCaseResGridPage::RenderBitmap(const QRect& rc)
{
    m_bitmap = QImage(std::max(rc.width(), 1), std::max(rc.height(), 1), QImage::Format_RGB32);
    QPainter painter(&m_bitmap);
    paint(painter, QRect(0, 0, rc.width(), rc.height()));
    return m_bitmap;
}

void CCaseResGridPage::paint(QPainter& painter, const QRect& r) const
{
    painter.fillRect(r, Qt::white);
    if (m_pCaseCalc == nullptr)
        return;
    // A 20-pixel white margin all round; the tables take 0 to 7/15, 1/2 to
    // 19/30 and 2/3 to 1 of the inner height, with white bands between.
    const QRect page(r.left() + 20, r.top() + 20, r.width() - 40, r.height() - 40);
    if (page.width() < 1 || page.height() < 15)
        return;
    const QFont font = CellHeightFont(QStringLiteral("Arial"),
                                      std::max(1, static_cast<int>(static_cast<float>(page.height()) / 37.5f)));
    const QPen pen(Qt::black, 1, Qt::SolidLine);
    // The drift notice under the tables, a white band of the tables' own
    // spacing above it; the tables keep their shares of what is left.
    const DriftNotice notice =
        m_pBlowRecord != nullptr ? FindDriftNotice(*m_pBlowRecord, *m_pCaseCalc) : DriftNotice();
    const CaseValueTables tables = MakeCaseValueTables(*m_pCaseCalc, GetForceUnitText().toStdString(),
                                                       &ToDisplayForce, appSettings().m_nFileType, notice);
    // Under the notice, what the corrections did to DFN.
    // First the values a record begun inside its blow leaves none, then the
    // channels left out of every value: those that recorded nothing.
    std::string notes = tables.begunNote;
    if (std::string silent =
            SilentChannelsNote({m_pCaseCalc->GetSilentForceChannels(), m_pCaseCalc->GetSilentVelocityChannels()},
                               g_UiLanguage != 1);
        !silent.empty())
        notes += (notes.empty() || g_UiLanguage != 1 ? "" : " ") + silent;
    if (std::string drift = DriftNoticeText(notice, g_UiLanguage != 1); !drift.empty())
        notes += (notes.empty() || g_UiLanguage != 1 ? "" : " ") + drift;
    if (!tables.setNote.empty())
        notes += (notes.empty() || g_UiLanguage != 1 ? "" : " ") + tables.setNote;
    const QString drift = QString::fromStdString(notes);
    const QRect band = PageNoticeBand(painter, page, drift, font);
    DrawPageNotice(painter, band, drift, font);
    const int below = band.height() > 0 ? band.height() + page.height() / 30 : 0;
    const QRect inner(page.left(), page.top(), page.width(), page.height() - below);
    const int iw = inner.width();
    const int ih = inner.height();
    if (ih < 15)
        return;

    DrawTable(painter, QRect(inner.left(), inner.top(), iw, ih * 7 / 15), tables.capacities, font, pen, true);
    // Why a marked capacity is none, in the band below its table.
    if (!tables.note.empty()) {
        painter.save();
        // The band holds one line: notes wider than the tables (a capacity
        // below 0 and a cut RMX scan together) take a smaller font.
        QFont noteFont = font;
        const int wide = QFontMetrics(noteFont).horizontalAdvance(QString::fromStdString(tables.note));
        if (wide > iw && noteFont.pixelSize() > 0)
            noteFont.setPixelSize(std::max(1, noteFont.pixelSize() * iw / wide));
        painter.setFont(noteFont);
        painter.setPen(Qt::black);
        painter.drawText(QRect(inner.left(), inner.top() + ih * 7 / 15, iw, ih / 2 - ih * 7 / 15),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(tables.note));
        painter.restore();
    }
    DrawTable(painter, QRect(inner.left(), inner.top() + ih / 2, iw, ih * 2 / 15), tables.singles, font, pen, false);
    DrawTable(painter, QRect(inner.left(), inner.top() + ih * 2 / 3, iw, ih / 3), tables.maxima, font, pen, false);
}

void CCaseResGridPage::paintEvent(QPaintEvent*)
{
    const QImage& picture = RenderBitmap(QRect(0, 0, width() - 1, height() - 1));
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, picture);
}
