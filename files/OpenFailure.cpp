// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "OpenFailure.h"

#include "AppSettings.h"
#include "BinaryFile.h"
#include "CCasFile.h"
#include "CFitFile.h"
#include "CPdaTextConverter.h"
#include "CQtvFile.h"
#include "CVmdFile.h"
#include "CW01File.h"
#include "FileFault.h"
#include "MessageSink.h"
#include "PdaRecord.h"
#include "W01Record.h"
#include "DataFileType.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_view_literals;

namespace {

// The bytes looked at to tell another kind of file from a damaged record.
constexpr std::size_t kHeadSize = 512;

// Maps an errno from stat, open or fstat to a reason and keeps the number, so ReasonText can still
// single out ELOOP among the Unreadable ones.
OpenFailure FromError(int error)
{
    OpenFailure failure;
    failure.error = error;
    switch (error) {
    // A missing file and a path whose folder part is really a file both count as Missing.
    case ENOENT:
    case ENOTDIR:
        failure.reason = OpenFailure::Missing;
        break;
    case EACCES:
    case EPERM:
        failure.reason = OpenFailure::NoPermission;
        break;
    // Every other error, ELOOP included, becomes Unreadable with its errno kept in error.
    default:
        failure.reason = OpenFailure::Unreadable;
        break;
    }
    return failure;
}

std::string ReadHead(const std::string& path)
{
    BinaryFile file;
    if (!file.Open(path, BinaryFile::Mode::Read))
        return {};
    // A 100-byte file yields a 100-byte head and a 2 MB file a 512-byte one; an open or read that
    // fails returns empty, which ClassifyRefusedFile then treats as Damaged, the same as an empty
    // file.
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(file.Size(), kHeadSize));
    std::string head(size, '\0');
    if (!file.ReadAt(0, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(head.data()), size)))
        return {};
    return head;
}

// True when head begins with any of the signatures; a signature longer than head never matches,
// because substr then returns all of head, which is shorter.
bool StartsWithAny(std::string_view head, std::initializer_list<std::string_view> signatures)
{
    return std::any_of(signatures.begin(), signatures.end(),
                       [head](std::string_view s) { return head.substr(0, s.size()) == s; });
}

// Language 1 gives the English text; any other value gives the Chinese.
const char* Choose(const char* english, const char* chinese)
{
    return g_UiLanguage == 1 ? english : chinese;
}

// Empty for a type it does not list, such as None.
std::string TypeName(int type)
{
    switch (type) {
    case DataFileType::Vmd:
        return "VMD";
    case DataFileType::Qtv:
        return "QTV";
    case DataFileType::Numbered:
        return Choose("PDA text (.000)", "PDA 文本 (.000)");
    case DataFileType::X01:
        return "X01";
    case DataFileType::W01:
        return "W01";
    case DataFileType::CaseResult:
        return Choose("CASE result", "凯斯分析结果");
    case DataFileType::FitResult:
        return Choose("fit result", "拟合结果");
    default:
        return {};
    }
}

// Builds the line shown under the file name; NotThisType and Damaged also depend on failure.type,
// and Damaged on failure.detail as well.
std::string ReasonText(const OpenFailure& failure)
{
    switch (failure.reason) {
    case OpenFailure::Missing:
        return Choose("The file does not exist.", "文件不存在。");
    case OpenFailure::NotRegularFile:
        // kind is set only by the refusal in CheckReadableFile, which tells a folder apart from a
        // device, pipe or socket.
        return failure.kind == OpenFailure::Folder ? Choose("It is a folder, not a file.", "这是文件夹，不是文件。")
                                                   : Choose("It is not a regular file.", "这不是普通文件。");
    case OpenFailure::NoPermission:
        return Choose("You have no permission to read it.", "您没有读取它的权限。");
    case OpenFailure::NotThisType:
        if (failure.type == DataFileType::None)
            return Choose("Its name has no extension of a record this program opens.",
                          "它的扩展名不是本程序能打开的记录类型。");
        // For example, type W01 gives "It is not a W01 record."
        return g_UiLanguage == 1 ? "It is not a " + TypeName(failure.type) + " record."
                                 : "它不是" + TypeName(failure.type) + "记录。";
    case OpenFailure::Damaged: {
        // Starts from the message the reader itself shows, so the engineer sees familiar words
        // first.
        std::string own = ReaderRefusalText(failure.type);
        if (!failure.detail.empty()) {
            // The reader's word, then why: "The file's format is invalid:
            // cut short at byte 256 ...".
            for (const std::string_view mark : {"!"sv, "！"sv}) {
                // Drops a trailing ASCII or full-width exclamation mark so a colon can follow:
                // "The file's format is invalid!" becomes "The file's format is invalid: " plus
                // the detail and a full stop.
                if (own.ends_with(mark))
                    own.erase(own.size() - mark.size());
            }
            return (own.empty() ? std::string(Choose("Damaged record", "记录已损坏")) : own) + Choose(": ", "：")
                   + failure.detail + Choose(".", "。");
        }
        // Without a detail, the reader's own message alone, or a general sentence for a type whose
        // reader has none.
        return !own.empty() ? own : Choose("The record in it is damaged or incomplete.", "其中的记录已损坏或不完整。");
    }
    case OpenFailure::Unreadable:
        // A link that leads back to itself, directly or through others.
        if (failure.error == ELOOP)
            return Choose("It is a link loop (too many levels of symbolic links).",
                          "它是循环链接（符号链接层数过多）。");
        // Any other Unreadable error falls through to the general sentence.
        [[fallthrough]];
    default:
        return Choose("It could not be read.", "无法读取它。");
    }
}

} // namespace

// Returns reason None only when both the stat on the name and the fstat on the opened descriptor
// see a regular file; each failing step reports its own errno.
OpenFailure CheckReadableFile(const std::string& path)
{
    // A look at the name first, so that a folder is told as a folder even
    // where it may not be opened; the open that follows does not block
    // (a FIFO would wait for a writer), and what it opened is what counts.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return FromError(errno);
    OpenFailure failure;
    // Used by both checks; it sets kind from the mode it is handed, folder or anything else.
    const auto refuse = [&failure](const struct stat& s) {
        failure.reason = OpenFailure::NotRegularFile;
        failure.kind = S_ISDIR(s.st_mode) ? OpenFailure::Folder : OpenFailure::OtherFile;
        return failure;
    };
    if (!S_ISREG(st.st_mode))
        return refuse(st);
    // The descriptor serves only the fstat below and is closed straight after.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return FromError(errno);
    const bool statted = ::fstat(fd, &st) == 0;
    // errno is saved here because close may overwrite it before FromError reads it.
    const int error = errno;
    ::close(fd);
    if (!statted)
        return FromError(error);
    if (!S_ISREG(st.st_mode))
        return refuse(st);
    return failure;
}

// A guess from the first bytes alone: whether the refused file is of the type at all, not what is
// wrong inside it.
OpenFailure::Reason ClassifyRefusedFile(const std::string& path, int type)
{
    const std::string head = ReadHead(path);
    // An empty file is a record that lost its bytes, of any kind.
    if (head.empty())
        return OpenFailure::Damaged;
    // Any zero byte among the first 512 marks the head as binary.
    const bool binary = head.find('\0') != std::string::npos;
    bool ofType = true;
    switch (type) {
    case DataFileType::Vmd:
        ofType = StartsWithAny(head, {"QTVPDA"sv, "PDABAK"sv});
        break;
    // A tag shorter than its field ends with a zero byte.
    case DataFileType::CaseResult:
        // The sv literals keep their trailing zero, so the zero byte is part of each comparison.
        ofType = StartsWithAny(head, {"TvxCas-1\0"sv, "TarvexFit\0"sv});
        break;
    case DataFileType::FitResult:
        // Matches "Fit" followed by a zero byte, so a file beginning "FitX" is NotThisType.
        ofType = StartsWithAny(head, {"Fit\0"sv});
        break;
    case DataFileType::Numbered:
        // For the numbered text format, a zero byte means another kind of file.
        ofType = !binary;
        break;
    case DataFileType::None:
        // With no type from the name, the file is never called Damaged.
        ofType = false;
        break;
    default:
        // Binary records without a signature: every one holds zero bytes
        // in its first fields, text never does.
        ofType = head.empty() || binary;
        break;
    }
    return ofType ? OpenFailure::Damaged : OpenFailure::NotThisType;
}

// Runs the type's reader a second time with every message box silenced and returns its fault text;
// empty when the reader accepts the file or the type has no reader to ask.
std::string DiagnoseRefusedFile(const std::string& path, int type)
{
    // The readers' own boxes were shown or held already: the second read
    // says nothing.
    class Silence : public MessageSink {
    public:
        // Installs itself as the sink and keeps the previous one for the destructor to restore;
        // copying is deleted so that restore happens exactly once.
        Silence() : m_pPrevious(SetMessageSink(this)) {}
        ~Silence() override { SetMessageSink(m_pPrevious); }
        Silence(const Silence&) = delete;
        Silence& operator=(const Silence&) = delete;
        // Answers OK to every box without showing it.
        int show(const std::string&, const std::string&, unsigned) override { return MsgBox::IDOK; }

    private:
        MessageSink* m_pPrevious;
    } silence;

    switch (type) {
    case DataFileType::Vmd: {
        CVmdFile file;
        if (!file.ReadHeader(path))
            return file.GetFault();
        // Header first, then one blow; the fault comes from whichever step fails.
        return file.Read(path, 1) ? std::string() : file.GetFault();
    }
    case DataFileType::Qtv: {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || st.st_size < 0)
            return {};
        const auto size = static_cast<std::uint64_t>(st.st_size);
        // Size is checked against the format's bounds before the buffer is allocated, so an
        // oversized file is never read into memory.
        if (size < CQtvFile::kMinFileSize)
            return filefault::CutShort(size, CQtvFile::kMinFileSize);
        if (size > CQtvFile::kMaxFileSize)
            return filefault::TooLarge(size, CQtvFile::kMaxFileSize);
        // Read once: the same bytes are read as the record and, when
        // refused, searched for where it ends.
        BinaryFile bytes;
        std::vector<std::uint8_t> image(static_cast<std::size_t>(size));
        // The open is capped at the format's maximum; a failed open or read gives the general
        // damaged text.
        if (!bytes.Open(path, BinaryFile::Mode::Read, CQtvFile::kMaxFileSize) || !bytes.ReadAt(0, image))
            return filefault::Damaged();
        CQtvFile file;
        if (file.ReadImage(image))
            return {};
        // The reader's own fault comes first; the record's end is sought only when it gave none.
        if (!file.Fault().empty())
            return file.Fault();
        // Ends before its last channel: told as cut short, with the bytes
        // that the place of its "Time:" makes the record need.
        const std::optional<std::uint64_t> needed = CQtvFile::RecordSize(image);
        if (!needed)
            return filefault::Say("its head has lost the \"Time:\" mark by which its values and samples are found",
                                  "文件头缺少用于定位数值与采样的“Time:”标记");
        // For example, a 16609-byte file whose record needs 33218 bytes is reported as cut short
        // at byte 16609.
        if (size < *needed)
            return filefault::CutShort(size, *needed);
        // Long enough yet still refused: only the general damaged text remains.
        return filefault::Damaged();
    }
    case DataFileType::Numbered: {
        CPdaTextConverter converter;
        converter.m_strPath = path;
        auto rec = std::make_unique<PdaRecord>();
        std::string fault;
        // The reason arrives through the fault pointer; the return value is ignored, so an empty
        // fault means no reason was given.
        converter.ConvertPdaFile(*rec, &fault);
        return fault;
    }
    case DataFileType::X01:
        // X01 has no reader to ask; every X01 file gets this same reason.
        return X01RefusalReason();
    case DataFileType::W01: {
        CW01File file;
        file.m_strPath = path;
        auto rec = std::make_unique<W01Record>();
        return file.Read(*rec, 1) ? std::string() : file.GetFault();
    }
    case DataFileType::CaseResult: {
        auto rec = std::make_unique<CCasFile>();
        return rec->Read(path) ? std::string() : rec->GetFault();
    }
    case DataFileType::FitResult: {
        auto rec = std::make_unique<CFitFile>();
        return rec->Read(path) ? std::string() : rec->GetFault();
    }
    default:
        return {};
    }
}

std::string X01RefusalReason()
{
    return Choose("X01 records are written by Save As only; the program does not open them",
                  "X01 记录只由“另存为”写出，本程序不打开此类文件");
}

std::string ReaderRefusalText(int type)
{
    switch (type) {
    case DataFileType::Vmd:
        return Choose(".VMD File Error", ".VMD 文件错误");
    case DataFileType::Qtv:
    case DataFileType::CaseResult:
        return Choose("File Not Open", "文件打开失败");
    case DataFileType::Numbered:
        return Choose("000 File Not Open", "000 文件打开失败");
    case DataFileType::X01:
        return Choose("The file's format is invalid!", "此文件格式不合法！");
    case DataFileType::FitResult:
        // This message has no Chinese text, so both languages show it.
        return "Can't Open File";
    default:
        return {};
    }
}

// Exposes ReasonText outside this file unchanged.
std::string OpenFailureReason(const OpenFailure& failure)
{
    return ReasonText(failure);
}

std::string OpenFailureText(const std::string& path, const OpenFailure& failure)
{
    // In English, "Cannot open " + path + ":" and a line break, then the reason.
    return (g_UiLanguage == 1 ? "Cannot open " + path + ":\n" : "无法打开 " + path + "：\n") + OpenFailureReason(failure);
}
