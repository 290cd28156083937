// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "FileDialogs.h"

#include "LocalPath.h"

#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace {

// Builds the program's file-dialog name filters and runs every file dialog through one runner that
// can be replaced. A function-local static runner, swapped by SetRunner, stands in for Qt's dialog
// while it holds a target. Otherwise RunQtDialog shows a QFileDialog and writes the chosen filter
// back into the request's 1-based filterIndex. For a save request, Run then hands the path to
// WithChosenExtension, which reads that index. Filter joins a ';'-separated pattern list into Qt's
// "description (patterns)" form, and FilterExtension reads the first pattern back out of the last
// parentheses.
FileDialogs::Runner& CurrentRunner()
{
    static FileDialogs::Runner runner;
    return runner;
}

// The extension of the filter's first pattern ("VMD3" of "... (*.VMD3)");
// empty for a filter of every file.
QString FilterExtension(const QString& filter)
{
    // The last '(' is taken because descriptions carry their own parentheses: in "(*.VMD)QTV-DERVO
    // File (*.VMD *.vmd *.Vmd)" it finds the final group, whose first pattern gives "VMD".
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return {};
    const QStringList patterns =
        filter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (patterns.isEmpty() || !patterns.first().startsWith(QLatin1String("*.")))
        return {};
    const QString extension = patterns.first().mid(2);
    // A wildcard extension names no type: "*.*" leaves "*", so the all-files filter gives an empty
    // result and no extension is added.
    if (extension.isEmpty() || extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')))
        return {};
    return extension;
}

QString ChosenFilter(const FileDialogs::Request& request)
{
    const int index = request.filterIndex;
    // filterIndex is 1-based; outside 1..size, and so for any index on an empty list, there is no
    // chosen filter and no extension.
    return index >= 1 && index <= request.filters.size() ? request.filters[index - 1] : QString();
}

QString RunQtDialog(QWidget* parent, FileDialogs::Request& request)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A name Qt cannot read (a GBK name from a Chinese system) is not
    // listed; typed as the blow tree shows it, the open finds the file, so
    // the open dialog takes a name it does not see.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The descriptions name their patterns already.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    if (!request.filters.isEmpty()) {
        dialog.setNameFilters(request.filters);
        // An index out of range falls back to the first filter, e.g. 0 or 9 with seven filters
        // shows filter 1.
        const int index = request.filterIndex >= 1 && request.filterIndex <= request.filters.size()
                              ? request.filterIndex
                              : 1;
        dialog.selectNameFilter(request.filters[index - 1]);
        // The dialog asks before replacing the file really written: a
        // name typed without an extension takes the chosen type's.
        if (request.save) {
            dialog.setDefaultSuffix(FilterExtension(request.filters[index - 1]));
            // Switching the type in the dialog swaps the default suffix too; the dialog is both
            // sender and context, so the connection ends with it.
            QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                             [&dialog](const QString& filter) { dialog.setDefaultSuffix(FilterExtension(filter)); });
        }
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // Written back only when the selected filter is one of the request's, so the caller can
    // remember it and WithChosenExtension uses the type actually chosen.
    const qsizetype chosen = request.filters.indexOf(dialog.selectedNameFilter());
    if (chosen >= 0)
        request.filterIndex = static_cast<int>(chosen) + 1;
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

} // namespace

QString FileDialogs::Run(QWidget* parent, Request& request)
{
    const Runner& runner = CurrentRunner();
    // An empty runner means none was set, or SetRunner was given nullptr, so Qt's dialog runs.
    const QString chosen = runner ? runner(parent, request) : RunQtDialog(parent, request);
    // The dialog sets filterIndex before this step, so the extension follows the type chosen
    // rather than the one shown first; open paths come back unchanged.
    return request.save ? WithChosenExtension(chosen, request) : chosen;
}

QString FileDialogs::WithChosenExtension(const QString& path, const Request& request)
{
    if (path.isEmpty())
        return path;
    const QString name = QFileInfo(path).fileName();
    const QString extension = FilterExtension(ChosenFilter(request));
    // A dot anywhere in the name counts as an extension: "pile" with "(*.cas)" becomes "pile.cas",
    // while "pile.v2" stays as typed.
    if (name.isEmpty() || extension.isEmpty() || name.contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + extension;
}

FileDialogs::Runner FileDialogs::SetRunner(Runner runner)
{
    // std::exchange stores the new runner and returns the old one, so a caller can put it back
    // afterwards.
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
    // Trimming first turns a blank entry left by a trailing ';' into an empty string that is
    // dropped; removeDuplicates keeps the first of each, so "*.cas;*.CAS;*.CAS;*.Cas;*.Cas;" lists
    // "*.cas *.CAS *.Cas".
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
    // Any other mode gets no filters, so the dialog lists none and the saved name takes no
    // extension.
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
