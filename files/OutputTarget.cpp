// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "OutputTarget.h"

#include "BinaryFile.h"
#include "CCasFile.h"
#include "CPdaTextConverter.h"
#include "CQtvFile.h"
#include "CVmdFile.h"
#include "CW01File.h"
#include "DataFileType.h"
#include "AppSettings.h"
#include "MessageSink.h"
#include "PathText.h"
#include "PdaRecord.h"
#include "X01Record.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Which file a name reaches: a hard link, a symbolic link, "./" and ".."
// reach the same one.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> IdOf(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

struct InUseEntry {
    const std::string* path;
    bool open;
};

// The records in use and the one rewrite admitted, shared by the threads
// that write (an export writes its workbook on a worker).
struct Registry {
    std::mutex lock;
    std::vector<InUseEntry> records;
    std::optional<FileId> admitted;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

// The record in use that id names: whether one does, and whether it is a
// frame's open record.
std::optional<bool> InUseAt(const FileId& id)
{
    Registry& r = TheRegistry();
    const std::lock_guard<std::mutex> hold(r.lock);
    std::optional<bool> found;
    for (const InUseEntry& entry : r.records) {
        if (IdOf(*entry.path) == id)
            found = found.value_or(false) || entry.open;
    }
    return found;
}

bool InEnglish()
{
    return g_UiLanguage == 1;
}

// The longest numbered text file its reader takes: 101 lines of header and
// 1025 of samples for each of 101 columns, 256 bytes a line at most.
constexpr std::uint64_t kLongestNumberedText = (101 + 101 * 1025) * std::uint64_t{256};

// The leading bytes of a file, as many as it has up to n.
std::vector<std::uint8_t> LeadingBytes(const std::string& path, std::size_t n)
{
    BinaryFile file;
    if (!file.Open(path, BinaryFile::Mode::Read))
        return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::uint64_t>(file.Size(), n)));
    if (!file.ReadAt(0, bytes))
        return {};
    return bytes;
}

bool StartsWithTag(const std::vector<std::uint8_t>& bytes, std::string_view tag)
{
    // The tag with its terminator, so that "Fit" is no prefix of "FitX".
    return bytes.size() > tag.size() && std::memcmp(bytes.data(), tag.data(), tag.size()) == 0
           && bytes[tag.size()] == 0;
}

// The blows the reader of type finds in the file's structure; nullopt when
// it does not recognise the file. named: the file's name says this type, so
// that a VMD header of a magic no instrument writes is still the format's.
std::optional<int> BlowsFoundBy(int type, const std::string& path, bool named)
{
    switch (type) {
    case DataFileType::Vmd: {
        CVmdFile file;
        if (file.ReadHeader(path) && (named || file.GetVersion() != 4))
            return file.GetTestInfo().blowCount;
        // A record its reader refuses for its length or a damaged field
        // still holds the blows it states.
        std::int32_t stated = 0;
        if (CVmdFile::ReadStatedBlowCount(path, stated))
            return stated;
        return std::nullopt;
    }
    case DataFileType::W01: {
        CW01File file;
        file.m_strPath = path;
        std::int32_t count = 0;
        if (!file.ReadBlowCount(count))
            return std::nullopt;
        return count;
    }
    case DataFileType::CaseResult: {
        const std::vector<std::uint8_t> head = LeadingBytes(path, CCasFile::kInfoOffset);
        if (StartsWithTag(head, CCasFile::kTag) || StartsWithTag(head, CCasFile::kOldTag))
            return 1;
        return std::nullopt;
    }
    case DataFileType::FitResult: {
        if (StartsWithTag(LeadingBytes(path, CCasFile::kInfoOffset), "Fit"))
            return 1;
        return std::nullopt;
    }
    case DataFileType::Qtv: {
        // One blow in a file of the format's size whose fields stand where
        // the format puts them, whatever their values.
        BinaryFile file;
        if (!file.Open(path, BinaryFile::Mode::Read, CQtvFile::kMaxFileSize))
            return std::nullopt;
        const std::uint64_t size = file.Size();
        if (size < CQtvFile::kMinFileSize || size > CQtvFile::kMaxFileSize)
            return std::nullopt;
        std::vector<std::uint8_t> image(static_cast<std::size_t>(size));
        if (!file.ReadAt(0, image) || CQtvFile::RecordSize(image) != size)
            return std::nullopt;
        return 1;
    }
    case DataFileType::Numbered: {
        BinaryFile file;
        if (!file.Open(path, BinaryFile::Mode::Read, kLongestNumberedText))
            return std::nullopt;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Size()));
        if (!file.ReadAt(0, bytes))
            return std::nullopt;
        const auto rec = std::make_unique<PdaRecord>();
        if (bytes.empty() || !CPdaTextConverter::ImportPdaText(bytes, *rec))
            return std::nullopt;
        return 1;
    }
    case DataFileType::X01: {
        // Any file is a whole number of X01 blocks and a remainder: only a
        // name that says X01 is read as one.
        if (!named)
            return std::nullopt;
        CX01File file;
        const auto rec = std::make_unique<X01Record>();
        if (::access(path.c_str(), R_OK) != 0 || !file.ReadHeader(path, *rec))
            return std::nullopt;
        return file.m_nBlowCount;
    }
    default:
        return std::nullopt;
    }
}

// "5 blows", "1 blow".
std::string BlowsText(int count)
{
    if (InEnglish())
        return std::to_string(count) + (count == 1 ? " blow" : " blows");
    return std::to_string(count) + " 锤";
}

// What the output puts in the record's place.
std::string WrittenText(const OutputTarget::Written& written)
{
    const bool english = InEnglish();
    if (written.type < 0)
        return english ? "a file that holds no blow" : "不含锤击的文件";
    const std::string source = written.source.empty() ? std::string() : written.source;
    if (written.blows > 1)
        return english ? "the " + std::to_string(written.blows) + " blows of " + source
                       : source + " 的 " + std::to_string(written.blows) + " 锤";
    const std::string blow = std::to_string(written.blow > 0 ? written.blow : 1);
    return english ? "blow " + blow + " of " + source + " alone" : source + " 的第" + blow + "锤单独";
}

// The record's own extension, as the lists spell it, naming the format.
std::string TypeName(int type)
{
    for (const DataFileType::Extension& e : DataFileType::Extensions()) {
        if (e.type == type)
            return std::string(e.text);
    }
    return {};
}

} // namespace

OutputTarget::Held OutputTarget::HeldBy(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    // Trying readers is no opening: what one would say of a file it does
    // not take is not shown.
    const FirstMessageSink quiet(FirstMessageSink::Scope::Thread);
    // The reader the name names first: a record under its own name is read
    // as the program reads it. Then every other, strongest marks first.
    const int named = DataFileType::GetPathType(path);
    constexpr std::array kOrder = {DataFileType::Vmd,        DataFileType::W01, DataFileType::CaseResult,
                                   DataFileType::FitResult,  DataFileType::Qtv, DataFileType::Numbered,
                                   DataFileType::X01};
    if (named != DataFileType::None) {
        if (const std::optional<int> blows = BlowsFoundBy(named, path, true))
            return {named, *blows};
    }
    for (const int type : kOrder) {
        if (type == named)
            continue;
        if (const std::optional<int> blows = BlowsFoundBy(type, path, false))
            return {type, *blows};
    }
    return {};
}

OutputTarget::Judgement OutputTarget::Judge(const std::string& path, const Written& written)
{
    const std::optional<FileId> id = IdOf(path);
    if (!id)
        return {};
    const bool english = InEnglish();
    const std::string shown = ShownPathText(path);
    if (const std::optional<bool> open = InUseAt(*id)) {
        const Held held = HeldBy(path);
        // Written again in its own format with every blow it holds but
        // those deleted: the record itself, saved.
        if (written.type >= 0 && written.type == held.type && written.blows + written.deleted >= held.blows)
            return {Verdict::Write, {}};
        const std::string whose = held.blows > 1 ? (english ? "whose " + std::to_string(held.blows) + " blows are"
                                                            : "其 " + std::to_string(held.blows) + " 锤正")
                                                 : (english ? "whose blow is" : "其锤击正");
        std::string does;
        if (written.type < 0)
            does = english ? "this output holds no blow" : "此输出不含任何锤击";
        else if (written.type != held.type)
            does = english ? "this save writes a " + TypeName(written.type) + " file in its place"
                           : "此次保存将以 " + TypeName(written.type) + " 文件替换它";
        else
            does = english ? "this save writes "
                                 + (written.blows > 1 ? std::to_string(written.blows) + " blows"
                                                      : "blow " + std::to_string(written.blow > 0 ? written.blow : 1)
                                                            + " alone")
                           : "此次保存只写入"
                                 + (written.blows > 1 ? std::to_string(written.blows) + " 锤"
                                                      : "第" + std::to_string(written.blow > 0 ? written.blow : 1) + "锤");
        const std::string what = *open ? (english ? "the record open" : "当前打开的记录")
                                       : (english ? "a record this command reads" : "此命令读取的记录");
        return {Verdict::Refuse,
                english ? "Cannot save " + shown + ": it is " + what + ", " + whose + " read from it, and " + does
                              + ". Nothing was written; save it under another name."
                        : "无法保存 " + shown + "：它就是" + what + "，" + whose + "从中读取，而" + does
                              + "。未写入任何内容，请以其他文件名保存。"};
    }
    const Held held = HeldBy(path);
    if (held.blows <= written.blows)
        return {};
    const std::string count = std::to_string(held.blows);
    std::string text;
    if (english)
        text = shown + " already exists and holds " + BlowsText(held.blows)
               + (held.blows > 1 ? " (1 to " + count + ")" : std::string()) + ". Replaced by " + WrittenText(written)
               + ", it loses " + (held.blows > 1 ? "all " + count + " of them." : "it.");
    else
        text = shown + " 已存在，其中有 " + BlowsText(held.blows)
               + (held.blows > 1 ? "（第1至" + count + "锤）" : std::string()) + "。以"
               + (written.type < 0 ? std::string() : std::string(" ")) + WrittenText(written)
               + "替换它，将丢失这 " + BlowsText(held.blows) + "。";
    return {Verdict::Ask, text};
}

bool OutputTarget::Admit(const std::string& path, const Written& written, const std::string& caption)
{
    const Judgement judged = Judge(path, written);
    Registry& r = TheRegistry();
    {
        const std::lock_guard<std::mutex> hold(r.lock);
        r.admitted.reset();
    }
    switch (judged.verdict) {
    case Verdict::Refuse:
        ShowMessage(judged.text, caption, MsgBox::MB_OK | MsgBox::MB_ICONWARNING);
        return false;
    case Verdict::Ask: {
        const std::string question = judged.text + (InEnglish() ? "\nDo you want to replace it?" : "\n要替换它吗？");
        return ShowMessage(question, caption, MsgBox::MB_YESNO | MsgBox::MB_ICONWARNING | MsgBox::MB_DEFBUTTON2)
               == MsgBox::IDYES;
    }
    case Verdict::Write:
        break;
    }
    if (const std::optional<FileId> id = IdOf(path); id && InUseAt(*id)) {
        const std::lock_guard<std::mutex> hold(r.lock);
        r.admitted = *id;
    }
    return true;
}

std::string OutputTarget::NotReplacedText(const std::string& statement)
{
    return statement + (InEnglish() ? " Nothing was written." : "未写入任何内容。");
}

bool OutputTarget::MayReplace(const std::string& target)
{
    const std::optional<FileId> id = IdOf(target);
    if (!id || !InUseAt(*id))
        return true;
    Registry& r = TheRegistry();
    const std::lock_guard<std::mutex> hold(r.lock);
    return r.admitted == *id;
}

OutputTarget::InUse::InUse(const std::string* path, bool open) : m_pPath(path)
{
    Registry& r = TheRegistry();
    const std::lock_guard<std::mutex> hold(r.lock);
    r.records.push_back({path, open});
}

OutputTarget::InUse::~InUse()
{
    Registry& r = TheRegistry();
    const std::lock_guard<std::mutex> hold(r.lock);
    std::erase_if(r.records, [this](const InUseEntry& entry) { return entry.path == m_pPath; });
}
