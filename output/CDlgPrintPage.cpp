// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CDlgPrintPage.h"

#include "AppSettings.h"
#include "CPrintPageSettings.h"
#include "TypedNumber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString Text(const char* english, const char* chinese)
{
    // Language 1 is English; any other value gives the Chinese texts.
    return QString::fromUtf8(g_UiLanguage == 1 ? english : chinese);
}

QComboBox* DropList(const QStringList& items, QWidget* parent)
{
    // The list is parented to the given widget, which deletes it with itself.
    auto* list = new QComboBox(parent);
    list->addItems(items);
    return list;
}

QStringList Positions()
{
    // Index 0 is left, 1 middle and 2 right in both languages; the settings store the index, not
    // the text.
    return g_UiLanguage == 1 ? QStringList{"Left", "Middle", "Right"}
                             : QStringList{QStringLiteral("左侧"), QStringLiteral("中间"), QStringLiteral("右侧")};
}

QStringList Fonts()
{
    // The two languages list different families; SelectFont adds a stored font that the current
    // list lacks.
    return g_UiLanguage == 1 ? QStringList{"Times New Roman", "Arial", "Calibri", "SimSun Regular"}
                             : QStringList{QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("隶书"),
                                           QStringLiteral("幼圆")};
}

// The lowest and highest value of each numeric field, in the order of
// CDlgPrintPage::Spin.
constexpr int kLimits[CDlgPrintPage::SpinCount][2] = {{1, 10}, {1, 10}, {1, 10}, {0, 5},
                                                      {1, 20}, {1, 20}, {1, 20}, {1, 20}};

} // namespace

PageSpinBox::PageSpinBox(int lowest, int highest, QWidget* parent)
    : QAbstractSpinBox(parent)
    , m_nLowest(lowest)
    , m_nHighest(highest)
{
    // Typing is off, so the text changes only through setValue and value() reads a number the box
    // wrote itself.
    lineEdit()->setReadOnly(true);
    // Room for two digits beside the arrows.
    setMinimumWidth(72);
    // Starts at the lowest value; FillFromSettings then shows the stored one.
    setValue(lowest);
}

// A text that does not read as a whole number gives the lowest value.
int PageSpinBox::value() const
{
    // The box shows only the numbers setValue wrote.
    return TypedNumber::ReadInteger(lineEdit()->text().toStdString()).value_or(m_nLowest);
}

void PageSpinBox::setValue(int value)
{
    // No range check here: a stored value outside the limits is shown as it is, and only a step
    // brings it back inside.
    lineEdit()->setText(QString::number(value));
}

void PageSpinBox::stepBy(int steps)
{
    // The result is held to the limits; e.g. at 20 with limits 1 to 20, a step up stays 20 and
    // stepped still fires with 20.
    const int value = std::clamp(this->value() + steps, m_nLowest, m_nHighest);
    setValue(value);
    emit stepped(value);
}

QAbstractSpinBox::StepEnabled PageSpinBox::stepEnabled() const
{
    // Both arrows stay on even at the ends; the clamp in stepBy keeps the value inside the limits.
    return StepUpEnabled | StepDownEnabled;
}

namespace {

// Takes a text only while its UTF-8 form fits the bytes a stored band text
// keeps.
class StoredTextValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        constexpr auto kStoredBytes = static_cast<qsizetype>(CPrintPageSettings::kBandTextBytes);
        // The size is counted in UTF-8 bytes, not characters: a Chinese character takes three
        // bytes, so fewer of them fit than Latin letters. Invalid rejects the keystroke or paste
        // that would make the text too long.
        return input.toUtf8().size() <= kStoredBytes ? Acceptable : Invalid;
    }
};

} // namespace

CDlgPrintPage::CDlgPrintPage(CPrintPageSettings* settings, QWidget* parent)
    : QDialog(parent)
    , m_pSettings(settings)
{
    setWindowTitle(Text("Print PageSetup", "打印页面设置"));
    // The rows of kLimits follow the Spin enum, so each box gets its own range, e.g. 0 to 5 for
    // the gutter and 1 to 20 for the margins.
    for (int i = 0; i < SpinCount; ++i)
        m_pSpins[i] = new PageSpinBox(kLimits[i][0], kLimits[i][1], this);

    m_pHeaderText = new QLineEdit(this);
    m_pFooterText = new QLineEdit(this);
    // The stored settings hold a header or footer text of 259 bytes whole;
    // the fields take no more.
    for (QLineEdit* text : {m_pHeaderText, m_pFooterText})
        text->setValidator(new StoredTextValidator(this));
    m_pHeaderShown = new QCheckBox(Text("Print Header", "打印页眉"), this);
    m_pFooterShown = new QCheckBox(Text("Print Footer", "打印页脚"), this);
    m_pPageNumbersShown = new QCheckBox(Text("Print Pagination", "打印页码"), this);
    m_pHeaderPosition = DropList(Positions(), this);
    m_pFooterPosition = DropList(Positions(), this);
    m_pPageNumberAlign = DropList(Positions(), this);
    // The chosen index goes to the settings: 0 is "1", 1 is "-1-", 2 is "Page 1" and 3 is "Page 1
    // of n".
    m_pPageNumberFormat = DropList({QStringLiteral("1"), QStringLiteral("-1-"), Text("Page 1", "第1页"),
                                    Text("Page 1 of n", "第1页 共n页")},
                                   this);
    m_pHeaderFont = DropList(Fonts(), this);
    m_pFooterFont = DropList(Fonts(), this);
    // Index 0 is left and 1 is up in both languages.
    m_pGutterPosition = DropList(g_UiLanguage == 1 ? QStringList{"Left", "Up"}
                                                   : QStringList{QStringLiteral("左侧"), QStringLiteral("上方")},
                                 this);

    // The header and footer groups share one form: shown box, text, position, distance and font.
    const auto band = [this](const QString& title, QCheckBox* shown, QLineEdit* text, QComboBox* position,
                             PageSpinBox* distance, QComboBox* font) {
        auto* box = new QGroupBox(title, this);
        auto* form = new QFormLayout(box);
        form->addRow(shown);
        form->addRow(Text("Content", "内容"), text);
        form->addRow(Text("Position", "位置"), position);
        form->addRow(Text("Distance", "距离(mm)"), distance);
        form->addRow(Text("Font Family", "字体"), font);
        return box;
    };
    auto* pagination = new QGroupBox(Text("Print Pagination", "页码"), this);
    auto* paginationForm = new QFormLayout(pagination);
    paginationForm->addRow(m_pPageNumbersShown);
    paginationForm->addRow(Text("Position", "位置"), m_pPageNumberAlign);
    paginationForm->addRow(Text("Start Page", "起始页码"), m_pSpins[StartNumber]);
    paginationForm->addRow(Text("Format", "格式"), m_pPageNumberFormat);

    auto* margins = new QGroupBox(Text("Margins And Binding(mm)", "页边距与装订线(单位mm)"), this);
    auto* grid = new QGridLayout(margins);
    grid->addWidget(new QLabel(Text("Left", "左(mm)"), margins), 0, 0);
    grid->addWidget(m_pSpins[LeftMargin], 0, 1);
    grid->addWidget(new QLabel(Text("Right", "右(mm)"), margins), 0, 2);
    grid->addWidget(m_pSpins[RightMargin], 0, 3);
    grid->addWidget(new QLabel(Text("Up", "上(mm)"), margins), 1, 0);
    grid->addWidget(m_pSpins[TopMargin], 1, 1);
    grid->addWidget(new QLabel(Text("Down", "下(mm)"), margins), 1, 2);
    grid->addWidget(m_pSpins[BottomMargin], 1, 3);
    grid->addWidget(new QLabel(Text("Gutter Width", "装订线宽度"), margins), 2, 0);
    grid->addWidget(m_pSpins[GutterWidth], 2, 1);
    grid->addWidget(new QLabel(Text("Gutter Position", "装订线位置"), margins), 2, 2);
    grid->addWidget(m_pGutterPosition, 2, 3);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(Text("OK", "确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(Text("Cancel", "取消"), QDialogButtonBox::RejectRole);
    // accepted leads to this class's accept, which writes the fields into the settings; reject
    // leaves the settings as they were.
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgPrintPage::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgPrintPage::reject);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(margins);
    left->addWidget(pagination);
    auto* right = new QVBoxLayout;
    right->addWidget(band(Text("Print Header", "页眉"), m_pHeaderShown, m_pHeaderText, m_pHeaderPosition,
                          m_pSpins[HeaderDistance], m_pHeaderFont));
    right->addWidget(band(Text("Print Footer", "页脚"), m_pFooterShown, m_pFooterText, m_pFooterPosition,
                          m_pSpins[FooterDistance], m_pFooterFont));
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    // The gutter position means something only while there is a gutter.
    connect(m_pSpins[GutterWidth], &PageSpinBox::stepped, this, [this](int width) {
        // A step moves the width by one, so the position is switched on at width 1 (coming up from
        // 0) and off at 0; other widths keep the present state.
        if (width == 1)
            m_pGutterPosition->setEnabled(true);
        else if (width == 0)
            m_pGutterPosition->setEnabled(false);
    });
    // setValue emits no stepped signal, so FillFromSettings sets the gutter position's enabled
    // state itself.
    FillFromSettings();
}

void CDlgPrintPage::SelectFont(QComboBox* list, const std::string& font)
{
    const QString name = QString::fromStdString(font);
    for (int i = 0; i < list->count(); ++i) {
        // Matching by prefix lets a stored "SimSun" select "SimSun Regular", which accept then
        // stores in full.
        if (list->itemText(i).startsWith(name)) {
            list->setCurrentIndex(i);
            return;
        }
    }
    // A font of the other language's list (or any other) is kept as it is.
    list->addItem(name);
    list->setCurrentIndex(list->count() - 1);
}

void CDlgPrintPage::FillFromSettings()
{
    // The settings are used without a check, so m_pSettings must not be null while the dialog is
    // in use.
    const CPrintPageSettings& s = *m_pSettings;
    m_pHeaderText->setText(QString::fromStdString(s.m_strHeader));
    m_pFooterText->setText(QString::fromStdString(s.m_strFooter));
    m_pHeaderShown->setChecked(s.m_nHeaderChecked != 0);
    m_pFooterShown->setChecked(s.m_nFooterChecked != 0);
    m_pPageNumbersShown->setChecked(s.m_nPageNumberChecked != 0);
    // The stored indexes select list entries directly, so they depend on the item order built in
    // the constructor.
    m_pHeaderPosition->setCurrentIndex(s.m_nHeaderPosition);
    m_pFooterPosition->setCurrentIndex(s.m_nFooterPosition);
    m_pPageNumberAlign->setCurrentIndex(s.m_nPageNumberAlign);
    m_pPageNumberFormat->setCurrentIndex(s.m_nPageNumberFormat);
    m_pGutterPosition->setCurrentIndex(s.m_nGutterPosition);
    SelectFont(m_pHeaderFont, s.m_strHeaderFont);
    SelectFont(m_pFooterFont, s.m_strFooterFont);
    // Listed in the Spin enum order, the same order as kLimits.
    const int values[SpinCount] = {s.m_nHeaderHeight, s.m_nFooterHeight, s.m_nStartNumber, s.m_nGutterWidth,
                                   s.m_nTopMargin,    s.m_nLeftMargin,   s.m_nBottomMargin, s.m_nRightMargin};
    for (int i = 0; i < SpinCount; ++i)
        m_pSpins[i]->setValue(values[i]);
    // With no gutter, its position cannot be chosen.
    m_pGutterPosition->setEnabled(s.m_nGutterWidth != 0);
}

void CDlgPrintPage::accept()
{
    CPrintPageSettings& s = *m_pSettings;
    // The texts are stored as UTF-8 bytes, which the validator kept within the size of a band
    // text.
    s.m_strHeader = m_pHeaderText->text().toStdString();
    s.m_strFooter = m_pFooterText->text().toStdString();
    s.m_nHeaderChecked = m_pHeaderShown->isChecked() ? 1 : 0;
    s.m_nFooterChecked = m_pFooterShown->isChecked() ? 1 : 0;
    s.m_nPageNumberChecked = m_pPageNumbersShown->isChecked() ? 1 : 0;
    s.m_nHeaderPosition = m_pHeaderPosition->currentIndex();
    s.m_nFooterPosition = m_pFooterPosition->currentIndex();
    s.m_nPageNumberAlign = m_pPageNumberAlign->currentIndex();
    s.m_nPageNumberFormat = m_pPageNumberFormat->currentIndex();
    s.m_nGutterPosition = m_pGutterPosition->currentIndex();
    // The visible font text is stored whole, e.g. "SimSun Regular" rather than a shorter name that
    // matched it.
    s.m_strHeaderFont = m_pHeaderFont->currentText().toStdString();
    s.m_strFooterFont = m_pFooterFont->currentText().toStdString();
    // The header and footer distance fields are stored as the band heights.
    s.m_nHeaderHeight = m_pSpins[HeaderDistance]->value();
    s.m_nFooterHeight = m_pSpins[FooterDistance]->value();
    s.m_nStartNumber = m_pSpins[StartNumber]->value();
    s.m_nGutterWidth = m_pSpins[GutterWidth]->value();
    s.m_nTopMargin = m_pSpins[TopMargin]->value();
    s.m_nLeftMargin = m_pSpins[LeftMargin]->value();
    s.m_nBottomMargin = m_pSpins[BottomMargin]->value();
    s.m_nRightMargin = m_pSpins[RightMargin]->value();
    // The base accept closes the dialog only after every field has been stored.
    QDialog::accept();
}
