// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ReadoutField.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace {

// The smallest font a value is shrunk to, in points: still a readable digit.
constexpr double kSmallestPoints = 5.0;

class ReadoutFitter : public QObject {
public:
    static constexpr const char* kName = "readoutFitter";

    explicit ReadoutFitter(QLineEdit* field) : QObject(field), m_pField(field), m_Base(field->font())
    {
        setObjectName(QString::fromLatin1(kName));
        field->installEventFilter(this);
        QObject::connect(field, &QLineEdit::textChanged, this, [this] { Fit(); });
        Fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_pField) {
            switch (event->type()) {
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::StyleChange:
                Fit();
                break;
            case QEvent::FontChange:
                // A font the page gives the field is the one to fit from.
                if (!m_bFitting) {
                    m_Base = m_pField->font();
                    Fit();
                }
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The width the field gives its text before it scrolls: the line
    // edit's contents less its text margins, its 2-pixel margin each side
    // and the pixel its caret takes.
    int TextRoom() const
    {
        QStyleOptionFrame option;
        option.initFrom(m_pField);
        option.rect = m_pField->rect();
        option.lineWidth =
            m_pField->hasFrame() ? m_pField->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_pField) : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        option.features = QStyleOptionFrame::None;
        const QRect contents = m_pField->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_pField);
        return contents.marginsRemoved(m_pField->textMargins()).width() - 2 * 2 - 2;
    }

    static double Width(const QFont& font, const QString& text)
    {
        return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
    }

    void Fit()
    {
        if (m_bFitting)
            return;
        m_bFitting = true;
        const QString text = m_pField->text();
        const int room = TextRoom();
        QFont font = m_Base;
        if (room > 0 && Width(font, text) > room) {
            const bool inPoints = font.pointSizeF() > 0.0;
            double size = inPoints ? font.pointSizeF() : static_cast<double>(font.pixelSize());
            const double smallest = inPoints ? kSmallestPoints : kSmallestPoints * 4.0 / 3.0;
            while (size > smallest && Width(font, text) > room) {
                size = std::max(smallest, size - 0.25);
                if (inPoints)
                    font.setPointSizeF(size);
                else
                    font.setPixelSize(static_cast<int>(std::floor(size)));
            }
        }
        if (m_pField->font() != font)
            m_pField->setFont(font);
        // Nothing scrolled away: the number reads from its first digit.
        m_pField->setCursorPosition(0);
        m_bFitting = false;
    }

    QLineEdit* m_pField;
    QFont m_Base;
    bool m_bFitting = false;
};

} // namespace

void MakeReadoutField(QLineEdit* field)
{
    if (field != nullptr
        && field->findChild<QObject*>(QString::fromLatin1(ReadoutFitter::kName), Qt::FindDirectChildrenOnly) == nullptr)
        new ReadoutFitter(field);
}
