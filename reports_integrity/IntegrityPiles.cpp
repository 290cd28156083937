// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "IntegrityPiles.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CaseReflection.h"
#include "CCaseCalc.h"
#include "CReportDictionary.h"
#include "DataFileType.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "OpenFailure.h"
#include "ResultSummary.h"

#include <memory>

namespace {

// Keeps the reader's messages as the reason instead of showing them one
// box per file.
class ReasonSink : public MessageSink {
public:
    ReasonSink() : m_pPrevious(SetMessageSink(this)) {}
    ~ReasonSink() override { SetMessageSink(m_pPrevious); }
    ReasonSink(const ReasonSink&) = delete;
    ReasonSink& operator=(const ReasonSink&) = delete;

    int show(const std::string& text, const std::string& /*caption*/, unsigned /*type*/) override
    {
        if (!m_strText.empty())
            m_strText += ' ';
        m_strText += text;
        return MsgBox::IDOK;
    }
    const std::string& Text() const { return m_strText; }

private:
    MessageSink* m_pPrevious;
    std::string m_strText;
};

// The frame's CASE values: the analysis itself in the CASE modes, else a
// computation of the current blow.
const CCaseCalc& FrameCaseCalc(const FrameState& frame, std::unique_ptr<CCaseCalc>& fresh)
{
    const int mode = frame.GetFunctionMode();
    if (mode == FrameState::ModeCaseAnalysis || mode == FrameState::ModeCaseResult)
        return frame.GetCaseCalc();
    fresh = MakeBlowCaseCalc(frame);
    return *fresh;
}

// Why calc, the frame's CASE values as FrameCaseCalc gives them, holds none:
// its toe reflection returns after the record ends. The analysis itself
// answers in the CASE modes, else the blow record's test length and wave
// speed; a blow without samples has no fault to tell.
std::string FrameCaseFault(const FrameState& frame, const CCaseCalc& calc)
{
    const int mode = frame.GetFunctionMode();
    std::string fault;
    if (mode == FrameState::ModeCaseAnalysis || mode == FrameState::ModeCaseResult)
        fault = CaseReflectionFault(calc);
    else if (frame.GetBlowRecord().GetCount() < 1)
        return {};
    else
        fault = BlowReflectionFault(frame, calc);
    // An integrity report gives BETA and its class: a record that lacks
    // the rise from its onset (begun inside its blow) or its force's zero
    // has neither.
    return fault.empty() ? BegunIntegrityFault(calc) : fault;
}

} // namespace

LoadedPiles LoadCheckedPiles(IntegrityPileSource* source, CReportDictionary& dictionary)
{
    LoadedPiles loaded;
    if (source == nullptr)
        return loaded;
    const std::vector<std::string> files = source->MarkedFiles();
    if (files.empty())
        return loaded;
    dictionary.ResetValues();
    const std::string openPath = source->OpenFilePath();
    for (const std::string& path : files) {
        if (files.size() == 1 && !openPath.empty() && path == openPath) {
            source->AppendOpenValues(dictionary);
            ++loaded.count;
            continue;
        }
        std::string reason;
        if (source->AppendFileValues(path, dictionary, reason))
            ++loaded.count;
        else
            loaded.skipped.push_back({path, reason});
    }
    return loaded;
}

IntegrityPileSetup SetUpIntegrityPiles(IntegrityPileSource* source, CReportDictionary& dictionary)
{
    IntegrityPileSetup setup;
    if (source == nullptr || !source->IsCaseResultOpen())
        return setup;
    LoadedPiles loaded = LoadCheckedPiles(source, dictionary);
    setup.noneMarked = loaded.count == 0;
    setup.copyCount = std::max(loaded.count, 1);
    setup.lastDrawnPile = -1;
    setup.skipped = std::move(loaded.skipped);
    if (setup.noneMarked) {
        // The open record is the one pile, so that every output, the
        // picture included, has a pile to select.
        dictionary.ResetValues();
        source->AppendOpenValues(dictionary);
    }
    return setup;
}

std::string NoMarkedFileText()
{
    return g_UiLanguage == 1 ? "No CASE result file is marked for the report; the open file is output."
                             : "当前未勾选任何需要输出cas结果文件，程序将默认输出当前打开文件！";
}

std::string SkippedPilesText(const std::vector<SkippedPile>& skipped)
{
    if (skipped.empty())
        return {};
    std::string text = g_UiLanguage == 1 ? "These files are left out of the report:" : "以下文件未能读取，未输出到报告：";
    for (const SkippedPile& pile : skipped)
        text += "\n" + pile.path + (pile.reason.empty() ? std::string() : (g_UiLanguage == 1 ? ": " : "：") + pile.reason);
    return text;
}

bool FramePileSource::IsCaseResultOpen() const
{
    return appSettings().m_nFileType == DataFileType::CaseResult;
}

std::vector<std::string> FramePileSource::MarkedFiles() const
{
    std::vector<TestFileInfo> marked;
    m_Frame.GetTestFiles().GetExpandedFiles(marked);
    std::vector<std::string> paths;
    paths.reserve(marked.size());
    for (const TestFileInfo& file : marked)
        paths.push_back(file.m_strPath);
    return paths;
}

std::string FramePileSource::OpenFilePath() const
{
    return m_Frame.GetFilePath();
}

void FramePileSource::SetOpenValues(CReportDictionary& dictionary) const
{
    std::unique_ptr<CCaseCalc> fresh;
    const CCaseCalc& calc = FrameCaseCalc(m_Frame, fresh);
    dictionary.SetValues(m_Frame.GetTestInfo(), m_Frame.GetTestParams(), calc, appSettings().m_nFileType);
    dictionary.SetDrift(FindDriftNotice(m_Frame.GetBlowRecord(), calc));
}

void FramePileSource::AppendOpenValues(CReportDictionary& dictionary) const
{
    std::unique_ptr<CCaseCalc> fresh;
    const CCaseCalc& calc = FrameCaseCalc(m_Frame, fresh);
    dictionary.AppendValues(m_Frame.GetTestInfo(), m_Frame.GetTestParams(), calc, appSettings().m_nFileType);
    dictionary.SetDrift(FindDriftNotice(m_Frame.GetBlowRecord(), calc));
}

bool FramePileSource::AppendFileValues(const std::string& path, CReportDictionary& dictionary, std::string& reason)
{
    return AppendPileFromFile(path, dictionary, reason);
}

bool AppendPileFromFile(const std::string& path, CReportDictionary& dictionary, std::string& reason)
{
    // Reading a file sets the program's file type, sensor arrangement and
    // testing standard; they belong to the record that is open.
    const AppSettings savedSettings = appSettings();
    const auto savedThresholds = g_BetaThresholds;
    bool read = false;
    {
        ReasonSink sink;
        FrameState frame;
        read = frame.OpenDataFile(path);
        if (read) {
            // A blow whose toe reflection returns after its record ends has
            // no integrity value to report.
            std::unique_ptr<CCaseCalc> fresh;
            const CCaseCalc& calc = FrameCaseCalc(frame, fresh);
            if (std::string noCase = FrameCaseFault(frame, calc); !noCase.empty()) {
                read = false;
                reason = std::move(noCase);
            } else {
                dictionary.AppendValues(frame.GetTestInfo(), frame.GetTestParams(), calc, appSettings().m_nFileType);
                dictionary.SetDrift(FindDriftNotice(frame.GetBlowRecord(), calc));
            }
        } else if (frame.GetOpenFailure().reason != OpenFailure::None) {
            // The list names the file: the reason alone follows it.
            reason = OpenFailureReason(frame.GetOpenFailure());
        } else {
            reason = sink.Text();
        }
    }
    appSettings() = savedSettings;
    g_BetaThresholds = savedThresholds;
    return read;
}
