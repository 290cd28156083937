// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Feeds arbitrary bytes to the QTV reader, from memory and through a file,
// and checks what an accepted file promises: the same result both ways,
// 1024 samples, and an image that the writer makes in 16,640 bytes and the
// reader takes back. Accepted records are then loaded as the current blow
// record by both loaders and read through the per-file state's reader,
// which is where hostile numbers from the header end up.
#include "CBlowRecord.h"
#include "CQtvFile.h"
#include "FrameState.h"
#include "MessageSink.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// An in-memory file with a path, so that the path-based reader runs
// without touching the disk.
class MemFile {
public:
    explicit MemFile(const char* name) : m_fd(::memfd_create(name, 0))
    {
        Check(m_fd >= 0);
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }
    void Fill(std::span<const std::uint8_t> bytes)
    {
        Check(::ftruncate(m_fd, 0) == 0);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pwrite(m_fd, bytes.data() + done, bytes.size() - done,
                                       static_cast<off_t>(done));
            Check(n > 0);
            done += static_cast<std::size_t>(n);
        }
    }
    const std::string& path() const { return m_path; }

private:
    int m_fd;
    std::string m_path;
};

// Answers every message box without keeping it.
class SilentSink : public MessageSink {
public:
    int show(const std::string&, const std::string&, unsigned) override { return MsgBox::IDOK; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemFile input("qtv-in");
    static SilentSink sink;
    static auto* frame = new FrameState();
    SetMessageSink(&sink);

    const std::span<const std::uint8_t> image(data, size);
    input.Fill(image);

    auto* fromMemory = new CQtvFile();
    auto* fromFile = new CQtvFile();
    const bool accepted = fromMemory->ReadImage(image);
    Check(fromFile->Read(input.path()) == accepted);
    Check(!accepted || (size >= CQtvFile::kMinFileSize && size <= CQtvFile::kMaxFileSize));
    if (accepted) {
        Check(fromMemory->m_nCount == CQtvFile::kSamples);
        const std::vector<std::uint8_t> written = fromMemory->MakeImage();
        Check(written.size() == CQtvFile::kWrittenSize);
        CQtvFile again;
        Check(again.ReadImage(written));

        frame->m_nCurrentBlow = 1;
        frame->LoadQtvRecord(*fromMemory);
        Check(frame->GetBlowRecord().GetCount() <= CBlowRecord::kMaxSamples);
        const FrameState::Sensitivities sens = {fromMemory->m_fAccelSensitivity[0],
                                                fromMemory->m_fAccelSensitivity[1],
                                                fromMemory->m_fStrainSensitivity[0],
                                                fromMemory->m_fStrainSensitivity[1]};
        for (const int mode : {0, 1})
            frame->LoadQtvBlow(*fromMemory, mode, {1.0f, 0.0f}, {0.5f, 1.0f}, sens, {1.0f, 1.0f, 1.0f, 1.0f});
        Check(frame->ReadQtvFile(input.path()));
    }
    delete fromMemory;
    delete fromFile;
    return 0;
}
