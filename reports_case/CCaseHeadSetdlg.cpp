// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseHeadSetdlg.h"

#include "AppSettings.h"
#include "CCaseHeadSetSaveDlg.h"
#include "CTestInfo.h"
#include "CaseReportValues.h"
#include "EditDlg.h"
#include "GlobalTables.h"
#include "TitleSelDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Results of the title picker as PickTitle reads them: 0..6 are the known header fields, and 7
// asks for a typed custom title.
constexpr int kCustomField = 7;
// PickTitle presets the picker to this index, so a result left at it matches neither branch there
// and the slot stays as it was.
constexpr int kExitField = 8;

QString Text(const char* english, const char* chinese)
{
    return QString::fromUtf8(g_UiLanguage == 1 ? english : chinese);
}

// fromStdString decodes UTF-8, so titles and values stored as std::string must hold UTF-8 text.
QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Read-only boxes look like it, as on any form: they hold the open test's
// values, which are changed in the test's own information.
void SetValueReadOnly(QLineEdit* edit, bool readOnly)
{
    // Both colours come from the style's standard palette rather than the edit's current one, so
    // switching a box back to editable restores the normal base colour instead of keeping the
    // greyed one.
    edit->setReadOnly(readOnly);
    QPalette palette = edit->palette();
    const QPalette standard = edit->style()->standardPalette();
    palette.setColor(QPalette::Base, readOnly ? standard.color(QPalette::Window) : standard.color(QPalette::Base));
    edit->setPalette(palette);
}

// The first slot among the dialog's own titles bearing title, or -1.
int SlotOf(const CCaseHeadSetdlg::Slots& titles, const std::string& title)
{
    // A linear search: when a title appears in several slots, the lowest slot wins, which is how
    // duplicated custom titles share one value.
    for (std::size_t j = 0; j < titles.size(); ++j)
        if (titles[j] == title)
            return static_cast<int>(j);
    return -1;
}

} // namespace

// Copies index by index, so field i keeps the same meaning in both languages; only the spelling
// changes. Callers run it before each lookup because HeaderFieldIndex compares exact strings.
void UseHeaderFieldLanguage()
{
    const auto& names = g_UiLanguage == 1 ? kReportHeaderFieldsEnglish : kReportHeaderFieldsChinese;
    for (std::size_t i = 0; i < names.size(); ++i)
        g_ReportHeaderFields[i] = names[i];
}

// Only the first kReportHeaderValueCount names are compared, byte for byte, so a title spelled in
// the other language, or with different spacing, counts as custom.
int HeaderFieldIndex(const std::string& title)
{
    for (int i = 0; i < kReportHeaderValueCount; ++i)
        if (g_ReportHeaderFields[static_cast<std::size_t>(i)] == title)
            return i;
    return -1;
}

CCaseHeadSetdlg::CCaseHeadSetdlg(const std::string& templateFolder, QWidget* parent)
    : QDialog(parent)
    , m_picker(new TitleSelDlg(this))
    , m_data(templateFolder)
{
    // The language is set before the titles are copied, so a fresh dialog starts with the first
    // six known fields, in the interface language, and their test values; field 6 is reachable
    // only through the picker.
    UseHeaderFieldLanguage();
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        m_strTitles[i] = g_ReportHeaderFields[i];
        m_strValues[i] = g_ReportHeaderValues[i];
    }

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < kSlotCount; ++i) {
        auto* label = new QLabel(this);
        // Sunken like a field: the title is changed by a double click on it.
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setMinimumWidth(130);
        // Routes the label's events to this dialog's eventFilter, where a double click opens the
        // title picker.
        label->installEventFilter(this);
        auto* edit = new QLineEdit(this);
        edit->setMinimumWidth(150);
        m_labels[static_cast<std::size_t>(i)] = label;
        m_edits[static_cast<std::size_t>(i)] = edit;
        // Slot i sits at row i / 3, with its label in column (i % 3) * 2 and its edit one column
        // to the right; for example, slot 4 is row 1, label column 2, edit column 3.
        grid->addWidget(label, i / 3, (i % 3) * 2);
        grid->addWidget(edit, i / 3, (i % 3) * 2 + 1);
    }
    m_twoRows = new QCheckBox(this);
    grid->addWidget(m_twoRows, 1, 6);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    m_templates = new QComboBox(this);
    m_templates->setMinimumWidth(180);
    m_delete = new QPushButton(this);
    m_saveAs = new QPushButton(this);
    m_ok = new QPushButton(this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(this);
    buttons->addWidget(m_templates);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_saveAs);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    // Toggling only shows or hides the second row; m_bTwoRows changes only when ReadControls runs
    // on OK or Save As.
    connect(m_twoRows, &QCheckBox::toggled, this, &CCaseHeadSetdlg::ShowSecondRow);
    // RefillTemplateList blocks this signal while it clears and refills the list, so only a pick
    // by the engineer recalls a template.
    connect(m_templates, &QComboBox::currentIndexChanged, this, &CCaseHeadSetdlg::OnSelchangeTemplate);
    connect(m_delete, &QPushButton::clicked, this, &CCaseHeadSetdlg::OnDelete);
    connect(m_saveAs, &QPushButton::clicked, this, &CCaseHeadSetdlg::OnSaveAs);
    connect(m_ok, &QPushButton::clicked, this, &CCaseHeadSetdlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CCaseHeadSetdlg::reject);
    SetTexts();
}

CCaseHeadSetdlg::~CCaseHeadSetdlg() = default;

// Called again on each opening, so a language change between openings reaches the captions.
void CCaseHeadSetdlg::SetTexts()
{
    setWindowTitle(Text("Headers Setting", "表头设置"));
    // The box stands alone at the end of the row it shows: without a
    // caption nobody can tell what it does.
    m_twoRows->setText(Text("Two Rows", "两行表头"));
    m_delete->setText(Text("Delete", "删除"));
    m_saveAs->setText(Text("Save As", "保存此表头模式"));
    m_ok->setText(Text("OK", "确定"));
    m_cancel->setText(Text("Cancel", "取消"));
}

void CCaseHeadSetdlg::LoadDocumentHeaderValues(const CTestInfo& info, const std::string& enlargedEnd)
{
    // The order has to match the field indexes of g_ReportHeaderFields: project, pile, date,
    // company, operator, instrument, then the enlarged-end text as field 6.
    g_ReportHeaderValues = {info.m_strProjectName, info.m_strPileId,       DocumentDateText(info.m_strTestDate),
                            info.m_strTestCompany, info.m_strOperator,     info.m_strInstrumentModel,
                            enlargedEnd};
}

void CCaseHeadSetdlg::ResolveHeaderValues(std::span<const std::string> titles, std::span<std::string> values) const
{
    UseHeaderFieldLanguage();
    // At most six values are written, and fewer if either span is shorter.
    const std::size_t n = std::min({titles.size(), values.size(), std::size_t{kSlotCount}});
    for (std::size_t i = 0; i < n; ++i) {
        const int field = HeaderFieldIndex(titles[i]);
        const int slot = SlotOf(m_strTitles, titles[i]);
        // A known field takes precedence over a matching slot title, so a custom title spelled
        // like a field name still gets the test's value.
        if (field >= 0)
            values[i] = g_ReportHeaderValues[static_cast<std::size_t>(field)];
        else if (slot >= 0)
            values[i] = m_strValues[static_cast<std::size_t>(slot)];
        else
            values[i].clear();
    }
}

void CCaseHeadSetdlg::ResolveItemHeaderValues(std::span<const std::string> titles, std::span<std::string> values,
                                              std::span<const std::string> source, int n) const
{
    UseHeaderFieldLanguage();
    // A negative n counts as zero, so nothing is written.
    const std::size_t count = std::min({titles.size(), values.size(), static_cast<std::size_t>(std::max(n, 0))});
    for (std::size_t i = 0; i < count; ++i) {
        const int field = HeaderFieldIndex(titles[i]);
        const int slot = SlotOf(m_strTitles, titles[i]);
        if (field >= 0)
            values[i] = static_cast<std::size_t>(field) < source.size() ? source[static_cast<std::size_t>(field)]
                                                                        : std::string();
        else if (slot >= 0 && static_cast<std::size_t>(slot) < values.size())
            values[i] = values[static_cast<std::size_t>(slot)];
        else
            values[i].clear();
    }
}

void CCaseHeadSetdlg::showEvent(QShowEvent* event)
{
    // Non-spontaneous show events come from show() or exec() in the program; spontaneous ones,
    // such as a restore from the window system, must not reset the snapshot or reload templates.
    if (!event->spontaneous())
        OnInitDialog();
    QDialog::showEvent(event);
}

void CCaseHeadSetdlg::OnInitDialog()
{
    UseHeaderFieldLanguage();
    SetTexts();
    // This snapshot is what reject() restores, so it is taken before any control is touched.
    m_openedTitles = m_strTitles;
    m_openedValues = m_strValues;
    m_bOpenedTwoRows = m_bTwoRows;
    QStringList fields;
    for (const std::string& field : g_ReportHeaderFields)
        fields << Q(field);
    m_picker->SetItems(fields);
    // The templates are reloaded from the folder on each opening, before the list is filled from
    // them.
    m_data.LoadAll();
    UpdateControls();
    RefillTemplateList();
    m_ok->setFocus();
}

void CCaseHeadSetdlg::UpdateControls()
{
    {
        // The blocker keeps setChecked from emitting toggled; ShowSecondRow is called explicitly
        // at the end instead.
        const QSignalBlocker block(m_twoRows);
        m_twoRows->setChecked(m_bTwoRows);
    }
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        m_labels[i]->setText(Q(m_strTitles[i]));
        m_edits[i]->setText(Q(m_strValues[i]));
    }
    // Runs after the edits are filled, so a known field's value from the members is overwritten
    // with the open test's value and locked.
    RefreshValueBoxes();
    ShowSecondRow();
}

void CCaseHeadSetdlg::RefreshValueBoxes()
{
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        // Works from the label text, not m_strTitles, so it reflects what the picker has put on
        // screen.
        const int field = HeaderFieldIndex(m_labels[i]->text().toStdString());
        if (field >= 0)
            SetKnown(static_cast<int>(i), field);
        else
            SetValueReadOnly(m_edits[i], false);
    }
}

void CCaseHeadSetdlg::SetKnown(int slot, int field)
{
    const auto s = static_cast<std::size_t>(slot);
    // Rewriting the label puts the field name in the current interface language.
    m_labels[s]->setText(Q(g_ReportHeaderFields[static_cast<std::size_t>(field)]));
    m_edits[s]->setText(Q(g_ReportHeaderValues[static_cast<std::size_t>(field)]));
    SetValueReadOnly(m_edits[s], true);
}

void CCaseHeadSetdlg::ShowSecondRow()
{
    const bool shown = m_twoRows->isChecked();
    // Only slots 3 to 5 are hidden; their values are kept and still read by ReadControls.
    for (std::size_t i = 3; i < kSlotCount; ++i) {
        m_labels[i]->setVisible(shown);
        m_edits[i]->setVisible(shown);
    }
}

void CCaseHeadSetdlg::RefillTemplateList()
{
    const QSignalBlocker block(m_templates);
    m_templates->clear();
    for (const std::string& name : m_data.TemplateNames())
        m_templates->addItem(Q(name));
    // No template is recalled until the engineer picks one.
    m_templates->setCurrentIndex(-1);
    const bool any = m_templates->count() > 0;
    // With no templates, the list and Delete are hidden, so there is nothing to select or remove.
    m_templates->setVisible(any);
    m_delete->setVisible(any);
}

void CCaseHeadSetdlg::ReadControls()
{
    m_bTwoRows = m_twoRows->isChecked();
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        m_strTitles[i] = m_labels[i]->text().toStdString();
        m_strValues[i] = m_edits[i]->text().toStdString();
    }
}

void CCaseHeadSetdlg::accept()
{
    // The members are read before the dialog closes, because the owner reads them after exec().
    ReadControls();
    QDialog::accept();
}

void CCaseHeadSetdlg::reject()
{
    // A template recalled before Cancel must not stay: the header is what it
    // was when the dialog opened.
    m_strTitles = m_openedTitles;
    m_strValues = m_openedValues;
    m_bTwoRows = m_bOpenedTwoRows;
    QDialog::reject();
}

bool CCaseHeadSetdlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < kSlotCount; ++i) {
            QLabel* label = m_labels[static_cast<std::size_t>(i)];
            // Double clicks on the hidden second-row labels are ignored; a handled click returns
            // true so the label does not get it as well.
            if (watched == label && label->isVisible()) {
                PickTitle(i);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

int CCaseHeadSetdlg::RunTitlePicker()
{
    m_picker->exec();
    // The index is read even when the picker was cancelled, which is why PickTitle presets it to
    // kExitField.
    return m_picker->selectedIndex();
}

std::optional<QString> CCaseHeadSetdlg::AskCustomTitle(const QString& current)
{
    EditDlg dialog(this);
    dialog.m_strTitle = current;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.m_strTitle;
}

std::optional<QString> CCaseHeadSetdlg::AskTemplateName(const QString& preset)
{
    CCaseHeadSetSaveDlg dialog(this);
    dialog.m_strName = preset;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.m_strName;
}

void CCaseHeadSetdlg::PickTitle(int slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return;
    const auto s = static_cast<std::size_t>(slot);
    m_picker->setSelectedIndex(kExitField);
    const int field = RunTitlePicker();
    if (field >= 0 && field < kCustomField) {
        // The field's name replaces the label and its test value replaces the edit, which becomes
        // read-only.
        SetKnown(slot, field);
    } else if (field == kCustomField) {
        // The value is cleared and made editable before asking, so Cancel on the title dialog
        // keeps the old label but leaves the box empty and editable.
        m_edits[s]->clear();
        SetValueReadOnly(m_edits[s], false);
        if (const auto title = AskCustomTitle(m_labels[s]->text()))
            m_labels[s]->setText(*title);
    }
}

void CCaseHeadSetdlg::OnSelchangeTemplate(int index)
{
    if (index < 0)
        return;
    // An unknown name leaves the header unchanged.
    if (!m_data.SelectTemplate(m_templates->itemText(index).toStdString()))
        return;
    int twoRows = 0;
    m_data.GetCurrent(m_strTitles, m_strValues, twoRows);
    m_bTwoRows = twoRows != 0;
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        const int field = HeaderFieldIndex(m_strTitles[i]);
        if (field >= 0)
            m_strValues[i] = g_ReportHeaderValues[static_cast<std::size_t>(field)];
        else
            m_strValues[i] = m_strValues[static_cast<std::size_t>(SlotOf(m_strTitles, m_strTitles[i]))];
    }
    UpdateControls();
}

void CCaseHeadSetdlg::OnSaveAs()
{
    const auto name = AskTemplateName(m_templates->currentText());
    if (!name)
        return;
    // The header is read from the screen before it is stored, so the template holds exactly what
    // is shown, second row included.
    ReadControls();
    m_data.SetCurrent(m_strTitles, m_strValues, m_bTwoRows);
    // On failure SaveTemplate has already shown its message, and the list stays as it was.
    if (!m_data.SaveTemplate(name->toStdString()))
        return;
    RefillTemplateList();
    // Reselects the saved name without emitting the signal, so saving does not recall the template
    // and overwrite the on-screen values.
    const QSignalBlocker block(m_templates);
    m_templates->setCurrentIndex(m_templates->findText(name->isEmpty() ? QStringLiteral("Default") : *name));
}

void CCaseHeadSetdlg::OnDelete()
{
    const QString name = m_templates->currentText();
    if (name.isEmpty())
        return;
    // The result is ignored: RemoveTemplate shows its own message, and the list is rebuilt from
    // the map either way.
    m_data.RemoveTemplate(name.toStdString());
    RefillTemplateList();
}
