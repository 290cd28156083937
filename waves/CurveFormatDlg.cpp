// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CurveFormatDlg.h"

#include "AppSettings.h"
#include "CurveFormat.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// English when the language setting is 1, otherwise the Chinese text.
QString Text(const char* english, const char* chinese)
{
    return QString::fromUtf8(g_UiLanguage == 1 ? english : chinese);
}

// Unpacks red from the low byte and blue from bits 16 to 23; FromQColor packs them back the same
// way.
QColor ToQColor(ColorRef c)
{
    return QColor(static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu), static_cast<int>((c >> 16) & 0xFFu));
}

ColorRef FromQColor(const QColor& c)
{
    return static_cast<ColorRef>(c.red()) | (static_cast<ColorRef>(c.green()) << 8)
        | (static_cast<ColorRef>(c.blue()) << 16);
}

// The default chooser for a colour button. A cancelled colour dialog returns an invalid colour,
// which becomes no choice.
std::optional<ColorRef> AskColour(ColorRef current)
{
    const QColor chosen = QColorDialog::getColor(ToQColor(current), nullptr, QString());
    if (!chosen.isValid())
        return std::nullopt;
    return FromQColor(chosen);
}

struct RowCaption {
    const char* english;
    const char* chinese;
};

// The caption of each dialog row, by row; the pen a row edits comes from CurveRowPen.
constexpr std::array<RowCaption, kCurvePenCount> kRowCaptions = {{
    {"Curve F", "曲线 F"},
    {"Curve V", "曲线 V"},
    {"Curve WD", "曲线 WD"},
    {"Curve WU", "曲线 WU"},
    {"Curve Energy", "曲线 Energy"},
    {"Curve D", "曲线 D"},
    {"Curve R", "曲线 R"},
    {"Curve TP(TS)", "曲线 TP(TS)"},
    {"Curve CS", "曲线 CS"},
    {"Curve FAvg", "曲线 FAvg"},
    {"Curve F1", "曲线 F1"},
    {"Curve F2", "曲线 F2"},
    {"Curve F3", "曲线 F3"},
    {"Curve F4", "曲线 F4"},
    {"Curve Vi(V-D)", "曲线 Vi(V-D)"},
    {"Curve Di(V-D)", "曲线 Di(V-D)"},
}};

// A mask of the rows a dialog shows. Rows not listed stay false and get no controls.
std::array<bool, kCurvePenCount> Rows(std::initializer_list<int> rows)
{
    std::array<bool, kCurvePenCount> shown{};
    for (int r : rows)
        shown[static_cast<std::size_t>(r)] = true;
    return shown;
}

} // namespace

// Starts with the button face colour until a row colour is written, and uses AskColour to choose a
// new one.
CColorPicker::CColorPicker(QWidget* parent)
    : QPushButton(parent)
    , m_Color(FromQColor(palette().color(QPalette::Button)))
    , m_chooser(AskColour)
{
    setMinimumSize(60, 22);
}

// Changes the colour and signals it without scheduling a repaint; SetColorAndNotify also calls
// update.
void CColorPicker::SetColor(ColorRef colour)
{
    m_Color = colour;
    emit colourChanged();
}

void CColorPicker::SetColorAndNotify(ColorRef colour)
{
    m_Color = colour;
    emit colourChanged();
    update();
}

// Draws the whole button itself: a raised frame lit on the top and left and shadowed on the bottom
// and right, the swatch inset 3 px, and a down-pointing triangle of three shortening lines in a
// face-coloured corner box.
void CColorPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect r = rect();
    const QColor face = palette().color(QPalette::Button);
    const QColor shadow = palette().color(QPalette::Shadow);
    // Raised frame, then the swatch inside it.
    p.fillRect(r, face);
    p.setPen(Qt::white);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(shadow);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    r.adjust(3, 3, -3, -3);
    p.fillRect(r, ToQColor(m_Color));
    p.setPen(shadow);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // The drop-down mark in the bottom-right corner.
    const QRect mark(r.right() - 8, r.bottom() - 5, 9, 6);
    p.fillRect(mark, face);
    p.setPen(Qt::black);
    for (int i = 0; i < 3; ++i)
        p.drawLine(mark.left() + 1 + i, mark.top() + 1 + i, mark.right() - 1 - i, mark.top() + 1 + i);
}

// The base press runs first, then setDown(false) keeps the button from showing as pressed while
// the chooser's dialog is open. Only the left button opens the chooser, and a cancelled choice
// leaves the colour alone and sends no signal.
void CColorPicker::mousePressEvent(QMouseEvent* event)
{
    QPushButton::mousePressEvent(event);
    setDown(false);
    if (event->button() != Qt::LeftButton || !m_chooser)
        return;
    if (const std::optional<ColorRef> chosen = m_chooser(m_Color))
        SetColorAndNotify(*chosen);
}

// Accepts the release without running the button's own release handling and just clears the
// pressed state here.
void CColorPicker::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    setDown(false);
}

// A list of the line widths, opened at the first width.
CColorPickerCB::CColorPickerCB(QWidget* parent)
    : QComboBox(parent)
{
    setIconSize(QSize(60, 12));
    FillItems();
    setCurrentIndex(0);
}

// Fills the list at most once. Item i shows a line i + 1 px thick with the text i + 1, so the list
// index matches CurveWidthIndex.
void CColorPickerCB::FillItems()
{
    if (m_bFilled)
        return;
    for (int i = 0; i < kCurveWidthCount; ++i) {
        QPixmap line(iconSize());
        line.fill(Qt::transparent);
        {
            QPainter p(&line);
            p.setPen(QPen(Qt::black, CurveWidthFromIndex(i), Qt::SolidLine, Qt::FlatCap));
            p.drawLine(0, line.height() / 2, line.width(), line.height() / 2);
        }
        addItem(QIcon(line), QString::number(CurveWidthFromIndex(i)),
                QVariant::fromValue(static_cast<uint>(g_ColorNames[static_cast<std::size_t>(i)].color)));
    }
    m_bFilled = true;
}

// Only rows set in shown get controls, placed on consecutive grid lines; the others keep null
// pointers, which ReadControls and WriteControls skip. The dialog is modeless and loads the
// current pens before it is shown.
CSetCurveParaDlg::CSetCurveParaDlg(const QString& englishTitle, const QString& chineseTitle,
                                   const std::array<bool, kRowCount>& shown, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(g_UiLanguage == 1 ? englishTitle : chineseTitle);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    int line = 0;
    for (int row = 0; row < kRowCount; ++row) {
        if (!shown[static_cast<std::size_t>(row)])
            continue;
        const auto r = static_cast<std::size_t>(row);
        m_Labels[r] = new QLabel(Text(kRowCaptions[r].english, kRowCaptions[r].chinese), this);
        m_ColorButtons[r] = new CColorPicker(this);
        m_StyleLists[r] = new QComboBox(this);
        m_StyleLists[r]->addItem(Text("——————Solid Line", "——————实线"));
        m_StyleLists[r]->addItem(Text("---------------Dash Line", "---------------虚线"));
        m_WidthCombos[r] = new CColorPickerCB(this);
        grid->addWidget(m_Labels[r], line, 0);
        grid->addWidget(m_ColorButtons[r], line, 1);
        grid->addWidget(m_StyleLists[r], line, 2);
        grid->addWidget(m_WidthCombos[r], line, 3);
        ++line;
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(Text("OK", "确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(Text("Cancel", "取消"), QDialogButtonBox::RejectRole);
    QPushButton* defaults = buttons->addButton(Text("Default", "默认"), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("Default"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(defaults, &QPushButton::clicked, this, &CSetCurveParaDlg::OnDefault);
    layout->addWidget(buttons);
    LoadRows();
}

// Loads every row, shown or not, from the global display pens through CurveRowPen, then writes the
// shown rows into the controls.
void CSetCurveParaDlg::LoadRows()
{
    for (int row = 0; row < kRowCount; ++row) {
        const PenDefinition& pen = g_DisplaySettings[static_cast<std::size_t>(CurveRowPen(row))];
        const auto r = static_cast<std::size_t>(row);
        m_Styles[r] = pen.style;
        m_WidthIndex[r] = CurveWidthIndex(pen.width);
        m_Colors[r] = pen.color;
    }
    WriteControls();
}

// Loads the default pens into the dialog's own copy only; the global pens change only when the
// dialog is accepted.
void CSetCurveParaDlg::OnDefault()
{
    const CurvePenTable defaults = DefaultCurvePens();
    for (int row = 0; row < kRowCount; ++row) {
        const PenDefinition& pen = defaults[static_cast<std::size_t>(CurveRowPen(row))];
        const auto r = static_cast<std::size_t>(row);
        m_Styles[r] = pen.style;
        m_WidthIndex[r] = CurveWidthIndex(pen.width);
        m_Colors[r] = pen.color;
    }
    WriteControls();
}

// Reads the shown controls, then writes every row back to its pen, so a hidden row keeps its
// loaded value, or its default after OnDefault. penStored is emitted after the dialog has closed.
void CSetCurveParaDlg::accept()
{
    ReadControls();
    for (int row = 0; row < kRowCount; ++row) {
        PenDefinition& pen = g_DisplaySettings[static_cast<std::size_t>(CurveRowPen(row))];
        const auto r = static_cast<std::size_t>(row);
        pen.style = m_Styles[r];
        pen.width = CurveWidthFromIndex(m_WidthIndex[r]);
        pen.color = m_Colors[r];
    }
    QDialog::accept();
    emit penStored();
}

// Width lists are read by index, and accept turns the index back into a width by adding 1.
void CSetCurveParaDlg::ReadControls()
{
    for (std::size_t r = 0; r < kRowCount; ++r) {
        if (m_ColorButtons[r] == nullptr)
            continue;
        m_Styles[r] = m_StyleLists[r]->currentIndex();
        m_WidthIndex[r] = m_WidthCombos[r]->currentIndex();
        m_Colors[r] = m_ColorButtons[r]->GetColor();
    }
}

void CSetCurveParaDlg::WriteControls()
{
    for (std::size_t r = 0; r < kRowCount; ++r) {
        if (m_ColorButtons[r] == nullptr)
            continue;
        // A stored value outside the lists shows as their first entry.
        m_StyleLists[r]->setCurrentIndex(m_Styles[r] == 1 ? 1 : 0);
        m_WidthCombos[r]->setCurrentIndex(m_WidthIndex[r] >= 0 && m_WidthIndex[r] < kCurveWidthCount ? m_WidthIndex[r] : 0);
        m_ColorButtons[r]->SetColorAndNotify(m_Colors[r]);
    }
}

CSetCaseCurveParaDlg::CSetCaseCurveParaDlg(QWidget* parent)
    : CSetCurveParaDlg(QStringLiteral("Curve Format Setting"), QStringLiteral("CASE 曲线格式设置"),
                       Rows({0, 1, 2, 3, 4, 5, 6, 7, 8}), parent)
{
}

// shownTab supplies the tab the captions follow. Without it, tab 0 is used, which renames nothing.
CSetOrgCurveParaDlg::CSetOrgCurveParaDlg(std::function<int()> shownTab, QWidget* parent)
    : CSetCurveParaDlg(QStringLiteral("Origin Curve Format Setting"), QStringLiteral("原始曲线格式设置"),
                       Rows({0, 1, 2, 3, 4, 5, 9, 10, 11, 14, 15}), parent)
    , m_shownTab(std::move(shownTab))
{
    UpdateCurveLabels();
}

// Only the captions the tab provides are written, so a caption set for an earlier tab stays until
// another tab replaces it.
void CSetOrgCurveParaDlg::UpdateCurveLabels()
{
    const OrgCurveCaptions captions = OrgCurveCaptionsFor(m_shownTab ? m_shownTab() : 0, appSettings().m_nSensorMode);
    const auto apply = [this](int row, const std::optional<QString>& text) {
        if (text)
            rowLabel(row)->setText(*text);
    };
    apply(9, captions.average);
    apply(10, captions.channel1);
    apply(11, captions.channel2);
    apply(14, captions.first);
    apply(15, captions.second);
}

// Because the dialog is modeless, the tab or sensor mode can change while it is open, so the
// captions are refreshed each time the dialog becomes active.
void CSetOrgCurveParaDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        UpdateCurveLabels();
    CSetCurveParaDlg::changeEvent(event);
}
