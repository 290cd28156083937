// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "RecordReport.h"

#include "AppSettings.h"
#include "CBmpWriter.h"
#include "CRecordReport.h"
#include "CTvxModel.h"
#include "DriftNotice.h"
#include "FileErrorMessage.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "ProgramUtils.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryFile>

#include <cerrno>
#include <memory>

namespace {

// One picture of the report as a BMP file of its own in the private
// temporary folder, gone with this object: no older picture of the same
// name can ever stand in for one that was not written.
class TempPicture {
public:
    TempPicture(const RecordReportPainter& paint, int width, int height)
    {
        if (!Make(paint, width, height)) {
            m_file.reset();
            // A disk that takes no more is told once, for the report.
            if (m_nWriteError == 0)
                ShowMessage(g_UiLanguage == 1 ? "Open bmp File Failed" : "打开Bmp文件失败！", "ERROR",
                            MsgBox::MB_OK | MsgBox::MB_ICONERROR);
        }
    }
    // Empty when the picture could not be made.
    std::string Path() const { return m_file ? m_file->fileName().toStdString() : std::string(); }
    // The errno of a picture drawn but not written, else 0, and the file
    // it was not written to.
    int WriteError() const { return m_nWriteError; }
    const std::string& UnwrittenPath() const { return m_unwritten; }

private:
    bool Make(const RecordReportPainter& paint, int width, int height)
    {
        if (!paint || !EnsureTempFolder())
            return false;
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        bool drawn = false;
        {
            QPainter painter(&image);
            drawn = paint(painter, QRect(0, 0, width, height));
        }
        m_file = std::make_unique<QTemporaryFile>(
            QDir(QString::fromStdString(GetTempFolder())).filePath(QStringLiteral("record_XXXXXX.bmp")));
        if (!drawn || !m_file->open())
            return false;
        m_file->close();
        if (CBmpWriter::SaveBitmapBmp24(Path(), image))
            return true;
        m_nWriteError = errno != 0 ? errno : EIO;
        m_unwritten = Path();
        return false;
    }

    std::unique_ptr<QTemporaryFile> m_file;
    int m_nWriteError = 0;
    std::string m_unwritten;
};

} // namespace

RecordReportResult WriteRecordReport(FrameState& state, const RecordReportPictures& pictures,
                                     const std::string& outputPath)
{
    const int mode = state.GetFunctionMode();
    const bool match = mode == FrameState::ModeMatchAnalysis || mode == FrameState::ModeMatchResult;
    const bool cases = mode == FrameState::ModeCaseAnalysis || mode == FrameState::ModeCaseResult;
    if (!match && !cases)
        return RecordReportResult::NothingInThisMode;
    CRecordReport report;
    if (!report.NewDocument("")) {
        ShowMessage(g_UiLanguage == 1 ? "Can't find MSWord!" : "未找到MSWord", "Error",
                    MsgBox::MB_OK | MsgBox::MB_ICONERROR);
        return RecordReportResult::NoWordProcessor;
    }
    const bool show = outputPath.empty();
    if (show)
        report.ShowApplication();
    // A picture the disk took no room for leaves the report incomplete: it
    // is not saved over the engineer's old one, and one shown without it
    // says which picture the disk refused.
    int writeError = 0;
    std::string unwritten;
    const auto takeError = [&](const TempPicture& picture) {
        if (writeError == 0 && picture.WriteError() != 0) {
            writeError = picture.WriteError();
            unwritten = picture.UnwrittenPath();
        }
    };
    if (match) {
        CTvxModel& model = state.GetTvxModel();
        model.Run();
        const TempPicture result(pictures.result, 910, 550);
        takeError(result);
        report.WriteTarvexTables(&model, &state.GetTestInfo(),
                                 FindDriftNotice(state.GetBlowRecord(), state.GetCaseCalc()), result.Path());
    } else {
        const TempPicture waves(pictures.waves, 420, 550);
        const TempPicture capacity(pictures.capacity, 420, 270);
        takeError(waves);
        takeError(capacity);
        report.WriteBlowSummary(&state.GetTestInfo(), &state.GetTestParams(), &state.GetBlowRecord(),
                                &state.GetCaseCalc(), waves.Path(), capacity.Path());
    }
    if (writeError != 0) {
        // The picture is named, not the report: the report's own folder may
        // have room where the temporary folder has none.
        ShowWriteErrorMessage(unwritten, writeError);
        if (!show) {
            report.ReleaseAll();
            return RecordReportResult::NotSaved;
        }
    }
    const bool saved = show || report.SaveAs(outputPath);
    report.ReleaseAll();
    if (!saved)
        return RecordReportResult::NotSaved;
    return show ? RecordReportResult::Shown : RecordReportResult::Saved;
}
