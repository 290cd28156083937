// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The open routine: every data or result file enters the per-file state
// here, by the extension of its name.
#include "FrameState.h"

#include "AppSettings.h"
#include "CChannelSettings.h"
#include "DataFileType.h"
#include "FrameObserver.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "OpenFailure.h"
#include "ProgramUtils.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// Holds the notices (OK-only boxes) the readers show while a file opens:
// a refused file gets one message naming it and the reason, not the
// reader's own box first; an opened one gets the notices afterwards, in
// order. A question still goes straight to the engineer.
class NoticeHold : public MessageSink {
public:
    NoticeHold() : m_pPrevious(SetMessageSink(this)) {}
    ~NoticeHold() override
    {
        if (!m_bReleased)
            SetMessageSink(m_pPrevious);
    }
    NoticeHold(const NoticeHold&) = delete;
    NoticeHold& operator=(const NoticeHold&) = delete;

    int show(const std::string& text, const std::string& caption, unsigned type) override
    {
        if ((type & MsgBox::MB_TYPEMASK) == MsgBox::MB_OK) {
            m_Held.push_back({text, caption, type});
            return MsgBox::IDOK;
        }
        SetMessageSink(m_pPrevious);
        const int answer = ShowMessage(text, caption, type);
        SetMessageSink(this);
        return answer;
    }

    // Puts the previous sink back; with show, the held notices go to it.
    void Release(bool show)
    {
        if (m_bReleased)
            return;
        SetMessageSink(m_pPrevious);
        m_bReleased = true;
        if (!show)
            return;
        for (const Notice& n : m_Held)
            ShowMessage(n.text, n.caption, n.type);
    }

private:
    struct Notice {
        std::string text;
        std::string caption;
        unsigned type = 0;
    };

    MessageSink* m_pPrevious;
    std::vector<Notice> m_Held;
    bool m_bReleased = false;
};

} // namespace

bool FrameState::RefuseOpen(const std::string& path, const OpenFailure& failure)
{
    m_OpenFailure = failure;
    // The X01 reader's refusal is an information box; every other reader's
    // refusal a plain box captioned "Error", in either language.
    if (failure.type == DataFileType::X01
        && (failure.reason == OpenFailure::Damaged || failure.reason == OpenFailure::NotThisType))
        ShowInfoBox(OpenFailureText(path, failure));
    else
        ShowMessage(OpenFailureText(path, failure), "Error", MsgBox::MB_OK);
    return false;
}

bool FrameState::RefuseReadFile(const std::string& path, int type)
{
    OpenFailure failure;
    failure.type = type;
    // A file of another kind is told as such, whatever its reader found
    // wrong in it; a damaged one with what is wrong.
    failure.reason = ClassifyRefusedFile(path, type);
    failure.detail = std::exchange(m_strRecordFault, std::string());
    if (failure.reason == OpenFailure::NotThisType)
        failure.detail.clear();
    else if (failure.detail.empty())
        failure.detail = DiagnoseRefusedFile(path, type);
    return RefuseOpen(path, failure);
}

bool FrameState::ReadListedCasFile(const std::string& path)
{
    m_OpenFailure = OpenFailure();
    m_strRecordFault.clear();
    OpenFailure checked = CheckReadableFile(path);
    checked.type = DataFileType::CaseResult;
    if (checked.reason != OpenFailure::None)
        return RefuseOpen(path, checked);
    NoticeHold notices;
    if (!ReadCasFile(path)) {
        notices.Release(false);
        return RefuseReadFile(path, DataFileType::CaseResult);
    }
    notices.Release(true);
    return true;
}

bool FrameState::RefuseDamagedRecord(std::string reason)
{
    m_strRecordFault = std::move(reason);
    return false;
}

bool FrameState::OpenDataFile(const std::string& path)
{
    m_OpenFailure = OpenFailure();
    m_strRecordFault.clear();
    m_DamagedBlows.clear();
    std::string extension;
    const int type = DataFileType::GetNameExtension(path, extension)
                         ? DataFileType::GetDataFileTypeFromExt(extension)
                         : static_cast<int>(DataFileType::None);
    // What the file system says comes first: a missing file is missing,
    // whatever its name.
    OpenFailure checked = CheckReadableFile(path);
    checked.type = type;
    if (checked.reason == OpenFailure::None && type == DataFileType::None)
        checked.reason = OpenFailure::NotThisType;
    if (checked.reason != OpenFailure::None)
        return RefuseOpen(path, checked);
    const bool listed = m_TestFiles.Contains(path);
    NoticeHold notices;
    // The reader's own box gives way to the one message of the refusal.
    const auto refused = [&] {
        notices.Release(false);
        return RefuseReadFile(path, type);
    };

    // A failed open goes back to all of this, the list included, so that
    // the tree keeps showing the folder of the file still open.
    AppSettings& app = appSettings();
    const std::string savedPath = m_strFilePath;
    const bool savedLoadFlag = m_bPileSetLoadFlag;
    const int savedType = app.m_nFileType;
    const bool savedDefectAnalysis = app.m_bDefectAutoAnalysis;
    std::optional<CTestFileList> savedList;
    if (!listed) {
        savedList = m_TestFiles;
        if (!ScanFolderFiles(path, extension, type)) {
            m_TestFiles = std::move(*savedList);
            return refused();
        }
    }

    // The readers find the new path here.
    m_strFilePath = path;
    m_bPileSetLoadFlag = false;
    app.m_bDefectAutoAnalysis = false;
    if (!listed)
        m_pObserver->folderListed();
    app.m_nFileType = type;
    if (!OpenFileByType(path, type)) {
        m_strFilePath = savedPath;
        m_bPileSetLoadFlag = savedLoadFlag;
        app.m_nFileType = savedType;
        app.m_bDefectAutoAnalysis = savedDefectAnalysis;
        if (savedList)
            m_TestFiles = std::move(*savedList);
        return refused();
    }
    notices.Release(true);
    ForgetKeptWaves();
    EditsSaved();

    // A CASE result brings back the standard it was analysed with.
    if (type != DataFileType::CaseResult)
        SetStandard(0);
    m_pObserver->fileOpened();
    // The analysis a result record holds is shown as the views took it up.
    TakeAnalysisBaseline();
    return true;
}

bool FrameState::OpenFileByType(const std::string& path, int type)
{
    bool loaded = false;
    switch (type) {
    case DataFileType::Vmd:
        loaded = ReadVmdFile(path);
        break;
    case DataFileType::Qtv:
        loaded = ReadQtvFile(path);
        break;
    case DataFileType::Numbered:
        loaded = Read000File(path);
        break;
    case DataFileType::X01:
        loaded = ReadX01File(path);
        break;
    case DataFileType::W01:
        loaded = ReadW01File(path);
        break;
    case DataFileType::CaseResult:
        loaded = ReadCasFile(path);
        break;
    case DataFileType::FitResult:
        loaded = ReadFitFile(path);
        if (loaded) {
            // The fit reader sets neither: what the previous record left
            // would make the side panel treat the fit as that record.
            m_bFileLoaded = true;
            m_nRecordKind = 0;
        }
        break;
    default:
        return false;
    }
    if (!loaded)
        return false;
    // Marks and Del flags belong to the record they were made on, and a
    // VMDX save of the previous record no longer holds blow switching.
    const int blows = std::clamp(m_TestInfo.m_nBlowCount, 0, CChannelSettings::kMaxBlows);
    ResetBlowValidity(blows);
    ResetHammerMarks(blows);
    for (const int blow : std::exchange(m_DamagedBlows, {}))
        MarkDamagedBlow(blow);
    m_bVmdxSaved = false;
    m_bVmdxRewriteAll = false;
    m_bSwitchHeldTold = false;
    if (type != DataFileType::Vmd) {
        m_fDrivingStep = 0.0f;
        m_DrivingEnds.reset();
    }
    // Only the VMD family stores per-blow lengths and Jc; every other
    // record starts each blow from its own parameters rather than from what
    // the previous record left in the tables.
    if (type != DataFileType::Vmd) {
        m_pChannelSettings->SetBlowEmbeddedLength(0, m_TestParams.embeddedLength);
        m_pChannelSettings->SetBlowPileLength(0, m_TestParams.pileLength);
        m_pChannelSettings->SetBlowTestLength(0, m_TestParams.testLength);
        m_pChannelSettings->SetBlowJc(0, m_TestParams.jc);
    }
    return true;
}

bool FrameState::ScanFolderFiles(const std::string& path, const std::string& extension, int type)
{
    m_TestFiles.Clear();
    if (type == DataFileType::Qtv) {
        // A QTV file is shown alone, whatever its folder holds.
        TestFileInfo entry;
        entry.m_strPath = path;
        entry.m_nType = type;
        if (entry.ReadDateTime())
            m_TestFiles.Add(entry);
        return true;
    }

    const std::size_t slash = path.find_last_of('/');
    // The entries' paths are built like the opened one, so that choosing
    // that file in the tree finds it in the list.
    const std::string prefix = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string folder = prefix.empty() ? std::string(".") : prefix;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
        // Regular files only, links to them included: directories are never
        // looked into, and a FIFO or device would block the read.
        std::error_code statError;
        if (!it->is_regular_file(statError))
            continue;
        const std::string name = it->path().filename().string();
        const std::size_t dot = name.find_last_of('.');
        if (name.empty() || dot == std::string::npos || name.compare(dot + 1, std::string::npos, extension) != 0)
            continue;
        TestFileInfo entry;
        entry.m_strName = name;
        entry.m_strPath = prefix + name;
        entry.m_nType = type;
        if (entry.ReadDateTime())
            m_TestFiles.Add(entry);
    }
    if (m_TestFiles.GetCount() == 0)
        return false;
    m_TestFiles.Sort(CTestFileList::ByName);
    return true;
}

bool FrameState::IsVmd3Set() const
{
    return m_TestInfo.m_nBlowCount >= 2 && DataFileType::HasListedExtension(m_strFilePath, "VMD3");
}
