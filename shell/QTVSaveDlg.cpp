// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "QTVSaveDlg.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "DrawWaveTool.h"
#include "FileDialogs.h"
#include "FrameState.h"
#include "LocalPath.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Returns the English text when g_UiLanguage is 1 and the Chinese text for any other value; both
// literals are read as UTF-8.
QString UiText(const char* english, const char* chinese)
{
    return QString::fromUtf8(g_UiLanguage == 1 ? english : chinese);
}

// F1 and F2 draw on the strain channels, ZV1 and ZV2 on the accelerometer channels; this decides
// each box's list, count, item label and pen colour.
bool IsForceBox(QTVSaveDlg::Box box)
{
    return box == QTVSaveDlg::F1 || box == QTVSaveDlg::F2;
}

// Gives a series only when the channel exists, has a curve to show and that curve is valid; any
// other case gives nullptr, which RenderPreview turns into a white picture.
const CWaveSeries* ChannelCurve(const CBlowRecord& record, bool strain, int channel)
{
    const CCurveRef* curve = nullptr;
    if (strain) {
        const CStrainChannel* ch = record.GetStrainChannel(channel);
        curve = ch != nullptr && ch->HasCurveToShow() ? ch->GetStrainCurve() : nullptr;
    } else {
        const CAccelChannel* ch = record.GetAccelChannel(channel);
        curve = ch != nullptr && ch->HasCurveToShow() ? ch->GetAccelCurve() : nullptr;
    }
    return curve != nullptr && curve->IsValid() ? curve->GetSeries() : nullptr;
}

} // namespace

// Box b goes to grid row b/2, column b%2, so F1 and F2 share the top row and ZV1 and ZV2 the
// bottom; ZV1 (2), for example, lands in row 1, column 0.
QTVSaveDlg::QTVSaveDlg(QWidget* parent, const FrameState* frame) : QDialog(parent), m_pFrame(frame)
{
    setWindowTitle(UiText("QTVCH Select", "另存为数据通道选择"));
    const char* titles[BoxCount][2] = {
        {"F1-CH Data Select", "F1通道数据选择"},
        {"F2-CH Data Select", "F2通道数据选择"},
        {"ZV1-CH Data Select", "ZV1通道数据选择"},
        {"ZV2-CH Data Select", "ZV2通道数据选择"},
    };
    auto* grid = new QGridLayout;
    for (int b = 0; b < BoxCount; ++b) {
        const auto i = static_cast<std::size_t>(b);
        auto* group = new QGroupBox(UiText(titles[b][0], titles[b][1]), this);
        auto* combo = new QComboBox(group);
        auto* preview = new QFrame(group);
        preview->setFrameShape(QFrame::Box);
        preview->setMinimumSize(240, 120);
        // The dialog watches the frame's events so that eventFilter can draw the curve into it.
        preview->installEventFilter(this);
        auto* column = new QVBoxLayout(group);
        column->addWidget(combo);
        column->addWidget(preview, 1);
        grid->addWidget(group, b / 2, b % 2);
        m_Combos[i] = combo;
        m_Previews[i] = preview;
        // A new choice shows its curve at once.
        connect(combo, &QComboBox::currentIndexChanged, this, [preview] { preview->repaint(); });
    }

    m_pSaveButton = new QPushButton(UiText("Save", "保存"), this);
    m_pSaveButton->setDefault(true);
    auto* cancel = new QPushButton(UiText("Cancel", "取消"), this);
    // Save does not close the dialog itself: OnSave accepts only after a target file is chosen.
    connect(m_pSaveButton, &QPushButton::clicked, this, &QTVSaveDlg::OnSave);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pSaveButton);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
}

// Both lists are reset to -1 first, so entries past the counts ChannelsWithData returns stay -1; a
// null record leaves both counts 0 and every box empty.
void QTVSaveDlg::SetBlowRecord(const CBlowRecord* record)
{
    m_pBlowRecord = record;
    m_StrainList.fill(-1);
    m_AccelList.fill(-1);
    m_nStrainCount = record != nullptr ? SaveAsChoice::ChannelsWithData(*record, true, m_StrainList) : 0;
    m_nAccelCount = record != nullptr ? SaveAsChoice::ChannelsWithData(*record, false, m_AccelList) : 0;
    FillBoxes();
}

void QTVSaveDlg::FillBoxes()
{
    for (int b = 0; b < BoxCount; ++b) {
        const Box box = static_cast<Box>(b);
        const bool force = IsForceBox(box);
        const std::array<int, 4>& list = force ? m_StrainList : m_AccelList;
        const int count = force ? m_nStrainCount : m_nAccelCount;
        const QString format = force ? UiText("E%1 Data", "ε%1通道数据") : UiText("A%1 Data", "A%1通道数据");
        QComboBox* combo = GetComboBox(box);
        // Blocking the combo's signals keeps clear and addItem from repainting the preview for
        // each step of the refill; the previews are updated once after the loop.
        const QSignalBlocker quiet(combo);
        combo->clear();
        // Item labels are 1-based: channel index 2 in the strain list shows as "E3 Data" in
        // English.
        for (int i = 0; i < count; ++i)
            combo->addItem(format.arg(list[static_cast<std::size_t>(i)] + 1));
        // The second box of a pair starts on the second channel when there
        // is one.
        const bool second = (box == F2 || box == ZV2) && count >= 2;
        // With one channel, F2 starts on index 0, the same channel as F1; with none, the box has
        // no selection (-1).
        combo->setCurrentIndex(count > 0 ? (second ? 1 : 0) : -1);
    }
    for (QFrame* preview : m_Previews)
        preview->update();
}

// Maps the combo position back through the list: with strain list {1, 3, -1, -1} and count 2,
// position 1 gives channel 3; a position outside 0..count-1, such as -1 for an empty box, gives
// -1.
int QTVSaveDlg::GetChosenChannel(Box box) const
{
    const bool force = IsForceBox(box);
    const std::array<int, 4>& list = force ? m_StrainList : m_AccelList;
    const int count = force ? m_nStrainCount : m_nAccelCount;
    const int position = GetComboBox(box)->currentIndex();
    if (position < 0 || position >= count)
        return -1;
    return list[static_cast<std::size_t>(position)];
}

void QTVSaveDlg::OnSave()
{
    FileDialogs::Request request;
    request.save = true;
    request.record = true;
    request.filters = FileDialogs::SaveAsFilters(g_UiLanguage);
    // Run starts on the stored filter and writes the chosen one back into the request; it is kept
    // only once a file was chosen.
    request.filterIndex = m_nFilterIndex;
    // Typed, these are written too (SaveAsChoice).
    request.types = {QStringLiteral("W01"), QStringLiteral("VMD"), QStringLiteral("VMD2")};
    if (m_pFrame != nullptr)
        request.folder = FileDialogs::RecordFolder(m_pFrame->GetFilePath());
    // The format's extension names the file written ("pile.qtv" is written
    // as "pile.QTV"): the dialog asks before replacing that one.
    const int sensorMode = appSettings().m_nSensorMode;
    request.written = [sensorMode](const QString& named) {
        SaveAsChoice target;
        target.SetFileName(localpath::ToBytes(named), sensorMode);
        return localpath::FromBytes(target.GetTargetPath());
    };
    const QString path = FileDialogs::Run(this, request);
    // An empty path is a cancelled file dialog: the choice keeps its previous values.
    if (path.isEmpty())
        return;
    m_nFilterIndex = request.filterIndex;
    // The file layer works with the bytes of the name as the file system
    // holds them.
    m_Choice.SetFileName(localpath::ToBytes(path), sensorMode);
    // The dialog (or what stands for it) asked about the file written.
    m_Choice.m_strAskedPath = m_Choice.GetTargetPath();
    // A box without a channel stores -1.
    m_Choice.m_nStrainF1 = GetChosenChannel(F1);
    m_Choice.m_nStrainF2 = GetChosenChannel(F2);
    m_Choice.m_nAccelZv1 = GetChosenChannel(ZV1);
    m_Choice.m_nAccelZv2 = GetChosenChannel(ZV2);
    accept();
}

QImage QTVSaveDlg::RenderPreview(Box box, const QSize& size) const
{
    const int channel = GetChosenChannel(box);
    const bool force = IsForceBox(box);
    const CWaveSeries* curve =
        m_pBlowRecord != nullptr && channel >= 0 ? ChannelCurve(*m_pBlowRecord, force, channel) : nullptr;
    DrawWaveTool tool(m_pFrame);
    if (curve == nullptr || !tool.Create(size.width(), size.height())) {
        // expandedTo keeps the picture at least 1x1, so a frame of zero size still gets a valid
        // image.
        QImage blank(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        blank.fill(Qt::white);
        return blank;
    }
    const float peak = curve->AbsPeak();
    // Time runs from 0 to count times dt; the value range is 1.1 times the absolute peak each way,
    // a 10% margin: a peak of 2.0 gives 2.2 to -2.2.
    tool.SetRange(0.0f, static_cast<float>(curve->GetCount()) * curve->GetDt(), 1.1f * peak, -1.1f * peak);
    tool.PaintAxes(-1.0f, -1.0f, -1.0f, QString(), 1.0f);
    // Force curves are drawn dark blue, acceleration curves dark red.
    const QPen pen(force ? QColor(0, 0, 150) : QColor(150, 0, 0), 1);
    // The label is the channel's short name, "E1" or "A2".
    tool.DrawCurve(curve, GetComboBox(box)->currentText().left(2), &pen);
    return tool.GetImage();
}

void QTVSaveDlg::PaintPreview(Box box)
{
    QFrame* preview = GetPreview(box);
    // The picture is rendered at the frame's current size, so it fills the whole frame.
    const QImage picture = RenderPreview(box, preview->size());
    // Painting on the frame is allowed here because this runs inside that frame's own paint event,
    // from eventFilter.
    QPainter painter(preview);
    painter.drawImage(QPoint(0, 0), picture);
}

bool QTVSaveDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A preview's paint event is handled here and stopped; every other event, and paint events of
    // other objects, go on to QDialog.
    if (event->type() == QEvent::Paint) {
        for (int b = 0; b < BoxCount; ++b) {
            if (watched == m_Previews[static_cast<std::size_t>(b)]) {
                PaintPreview(static_cast<Box>(b));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
