// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "FileDialogs.h"

#include "AppSettings.h"
#include "LocalPath.h"
#include "OutputTarget.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <utility>

namespace {

FileDialogs::Runner& CurrentRunner()
{
    static FileDialogs::Runner runner;
    return runner;
}

// The patterns of a filter, "*.VMD3" of "... (*.VMD3)".
QStringList FilterPatterns(const QString& filter)
{
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return {};
    return filter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The extension of a pattern "*.VMD3"; empty for one with other wildcards.
QString PatternExtension(const QString& pattern)
{
    if (!pattern.startsWith(QLatin1String("*.")))
        return {};
    const QString extension = pattern.mid(2);
    if (extension.isEmpty() || extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')))
        return {};
    return extension;
}

// The plain extensions of a filter's patterns, in order.
QStringList FilterExtensions(const QString& filter)
{
    QStringList extensions;
    for (const QString& pattern : FilterPatterns(filter)) {
        const QString extension = PatternExtension(pattern);
        if (!extension.isEmpty())
            extensions.append(extension);
    }
    return extensions;
}

// The extension of the filter's first pattern; empty for a filter of every
// file.
QString FilterExtension(const QString& filter)
{
    const QStringList patterns = FilterPatterns(filter);
    return patterns.isEmpty() ? QString() : PatternExtension(patterns.first());
}

QString ChosenFilter(const FileDialogs::Request& request)
{
    const int index = request.filterIndex;
    return index >= 1 && index <= request.filters.size() ? request.filters[index - 1] : QString();
}

// The 1-based index of the filter the dialog shows as chosen; 0 for none.
// The dialog hides the patterns and may give the description alone.
int ChosenIndex(const QStringList& filters, const QString& shown)
{
    for (qsizetype i = 0; i < filters.size(); ++i) {
        if (filters[i] == shown || filters[i].startsWith(shown + QStringLiteral(" (")))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

bool EndsInType(const QString& name, const QString& type)
{
    return name.size() > type.size() && name.endsWith(QLatin1Char('.') + type, Qt::CaseInsensitive);
}

QString Text(const char* english, const char* chinese)
{
    return QString::fromUtf8(g_UiLanguage == 1 ? english : chinese);
}

// A name ending in another of the dialog's types than the one chosen is
// saved as that type: said before anything is written; Cancel goes back to
// the name.
bool ConfirmTypedType(QWidget* dialog, const QString& path, const FileDialogs::Request& request)
{
    const QString typed = FileDialogs::TypedType(path, request);
    const QStringList chosen = FilterExtensions(ChosenFilter(request));
    if (typed.isEmpty() || chosen.isEmpty() || chosen.contains(typed, Qt::CaseInsensitive))
        return true;
    const QString text = Text("\"%1\" ends in .%2: it will be saved as a %3 file, not as the %4 file chosen.",
                              "“%1”以 .%2 结尾：将保存为 %3 文件，而不是所选的 %4 文件。")
                             .arg(QFileInfo(path).fileName(), QFileInfo(path).suffix(), typed.toUpper(),
                                  chosen.first().toUpper());
    return QMessageBox::information(dialog, dialog->windowTitle(), text, QMessageBox::Ok | QMessageBox::Cancel,
                                    QMessageBox::Ok)
           == QMessageBox::Ok;
}

// The question before a file is replaced, asked of the file that will be
// written; No goes back to the name.
bool ConfirmReplace(QWidget* dialog, const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    const QString text =
        Text("%1 already exists.\nDo you want to replace it?", "%1 已存在。\n要替换它吗?").arg(QFileInfo(path).fileName());
    return QMessageBox::warning(dialog, dialog->windowTitle(), text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No)
           == QMessageBox::Yes;
}

// The toolkit's file dialog. Saving, it names the file by the program's
// rule when the engineer confirms, and asks its questions about that file
// while it stays open, so that a No leaves the engineer at the name.
class ProgramFileDialog : public QFileDialog {
public:
    ProgramFileDialog(QWidget* parent, const FileDialogs::Request& request) : QFileDialog(parent), m_Request(request)
    {
    }

    // The file to write, once accepted.
    QString m_strWritten;

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (acceptMode() != AcceptSave || files.isEmpty() || QFileInfo(files.first()).isDir()) {
            // Opening, or a folder typed to go into.
            QFileDialog::accept();
            return;
        }
        FileDialogs::Request now = m_Request;
        if (const int chosen = ChosenIndex(now.filters, selectedNameFilter()); chosen > 0)
            now.filterIndex = chosen;
        const QString path = FileDialogs::WithChosenExtension(files.first(), now);
        const QString written = now.written ? now.written(path) : path;
        if (!ConfirmTypedType(this, path, now) || !ConfirmReplace(this, written))
            return;
        m_strWritten = path;
        QFileDialog::accept();
    }

private:
    FileDialogs::Request m_Request;
};

QString RunQtDialog(QWidget* parent, FileDialogs::Request& request)
{
    ProgramFileDialog dialog(parent, request);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    // A name Qt cannot read (a GBK name from a Chinese system) is not
    // listed; typed as the blow tree shows it, the open finds the file, so
    // the open dialog takes a name it does not see.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The descriptions name their patterns already.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // The question before replacing a file is asked of the name the rule
    // makes (ProgramFileDialog::accept).
    if (request.save)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    if (!request.filters.isEmpty()) {
        dialog.setNameFilters(request.filters);
        const int index = request.filterIndex >= 1 && request.filterIndex <= request.filters.size()
                              ? request.filterIndex
                              : 1;
        dialog.selectNameFilter(request.filters[index - 1]);
    }
    if (!request.name.isEmpty())
        dialog.selectFile(request.name);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (const int chosen = ChosenIndex(request.filters, dialog.selectedNameFilter()); chosen > 0)
        request.filterIndex = chosen;
    if (request.save)
        return dialog.m_strWritten;
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

} // namespace

QString FileDialogs::Run(QWidget* parent, Request& request)
{
    const Runner& runner = CurrentRunner();
    const QString chosen = runner ? runner(parent, request) : RunQtDialog(parent, request);
    if (!request.save)
        return chosen;
    const QString path = WithChosenExtension(chosen, request);
    if (path.isEmpty() || request.record)
        return path;
    // What the file holds decides, not its name: a record in use is never
    // replaced by a workbook or picture, and a file of blows is asked about.
    if (!OutputTarget::Admit(localpath::ToBytes(path), {}, Text("Warn", "警告").toStdString()))
        return {};
    return path;
}

QString FileDialogs::TypedType(const QString& path, const Request& request)
{
    const QString name = QFileInfo(path).fileName();
    QStringList types;
    for (const QString& filter : request.filters)
        types += FilterExtensions(filter);
    types += request.types;
    // The longest type that fits: "a.VMD3" ends in VMD3, not in a shorter
    // type it holds.
    QString typed;
    for (const QString& type : types) {
        if (type.size() > typed.size() && EndsInType(name, type))
            typed = type;
    }
    return typed;
}

QString FileDialogs::WithChosenExtension(const QString& path, const Request& request)
{
    if (path.isEmpty())
        return path;
    const QString name = QFileInfo(path).fileName();
    const QString extension = FilterExtension(ChosenFilter(request));
    if (name.isEmpty() || extension.isEmpty() || !TypedType(path, request).isEmpty())
        return path;
    return path + QLatin1Char('.') + extension;
}

FileDialogs::Runner FileDialogs::SetRunner(Runner runner)
{
    return std::exchange(CurrentRunner(), std::move(runner));
}

QString FileDialogs::RecordFolder(const std::string& recordPath)
{
    if (recordPath.empty())
        return {};
    return QFileInfo(localpath::FromBytes(recordPath)).absolutePath();
}

QString FileDialogs::Filter(const char* description, const char* patterns)
{
    QStringList list = QString::fromLatin1(patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : list)
        p = p.trimmed();
    list.removeAll(QString());
    list.removeDuplicates();
    return QString::fromUtf8(description) + QStringLiteral(" (") + list.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QStringList FileDialogs::OpenWaveFileFilters(int language)
{
    const bool english = language == 1;
    return {
        Filter(english ? "(*.VMD)QTV-DERVO File" : "(*.VMD)维岚高应变数据文件", "*.VMD;*.vmd;*.Vmd;"),
        Filter(english ? "(*.qtv)QTV-DERVO File" : "(*.qtv)维岚高应变数据文件", "*.qtv;*.QTV;*.Qtv"),
        Filter(english ? "(*.vmdx)QTV-DERVO File" : "(*.vmdx)维岚高应变数据文件", "*.vmdx;*.VMDX"),
        Filter(english ? "(*.VMD2)QTV-DERVO File" : "(*.VMD2)维岚高应变数据文件", "*.VMD2;*.vmd2;*.Vmd2"),
        Filter(english ? "(*.VMD3)QTV-DERVO File" : "(*.VMD3)维岚高应变数据文件", "*.VMD3;*.vmd3;*.Vmd3"),
        Filter(english ? "(*.000,*.001,*.002,*.003)PDA File" : "(*.000,*.001,*.002,*.003)PDA普通格式数据文件",
               "*.000;*.001;*.002;*.003;"),
        Filter(english ? "(*.*)All QTV-DERVO File" : "(*.*)所有维岚高应变数据文件", "*.*"),
    };
}

QStringList FileDialogs::OpenCaseFileFilters()
{
    return {
        Filter("(*.cas;*.cas2)", "*.cas;*.CAS;*.CAS;*.Cas;*.Cas;*.cas2;*.CAS2;*.CAS2;*.Cas2;*.Cas2"),
        Filter("(*.cas)", "*.cas;*.CAS;*.CAS;*.Cas;*.Cas"),
        Filter("(*.cas2)", "*.cas2;*.CAS2;*.CAS2;*.Cas2;*.Cas2;"),
    };
}

QStringList FileDialogs::FitFilters()
{
    // Three entries, as the program has always listed them.
    return {
        Filter("(*.fit)", "*.fit"),
        Filter("*.FIT", "*.FIT"),
        Filter("*.Fit", "*.Fit;"),
    };
}

QStringList FileDialogs::SaveResultRecordFilters(int mode, int sensorMode)
{
    if (mode == 2 || mode == 4) {
        if (sensorMode == 1)
            return {Filter("(*.cas2)", "*.cas2;*.CAS2;*.CAS2;*.Cas2;*.Cas2;")};
        return {Filter("(*.cas)", "*.cas;*.CAS;*.CAS;*.Cas;*.Cas;")};
    }
    if (mode == 3 || mode == 5)
        return FitFilters();
    return {};
}

QStringList FileDialogs::SaveAsFilters(int language)
{
    const bool english = language == 1;
    return {
        Filter(english ? "QTV-DERVO File(*.QTV)" : "维岚高应变数据文件(*.QTV)", "*.QTV;"),
        Filter(english ? "QTV-DERVO File(*.VMD3)" : "维岚高应变数据文件(*.VMD3)", "*.VMD3;"),
        Filter(english ? "PDA Text File(*.000)" : "PDA普通格式数据文件(*.000)", "*.000;"),
        Filter(english ? "PDA Binary File(*.X01)" : "PDA二进制数据文件(*.X01)", "*.X01;"),
    };
}
