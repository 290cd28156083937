// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Reads arbitrary bytes as a stored test-file list and sorts what it got
// in each order. The natural name order must be a strict weak ordering, or
// sorting would be undefined: checked on every triple of the first names.
// A list written and read again must come back whole.
#include "ByteReader.h"
#include "ByteWriter.h"
#include "CTestFileList.h"
#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

bool Equivalent(const std::string& a, const std::string& b)
{
    return !CTestFileList::CompareNatural(a, b) && !CTestFileList::CompareNatural(b, a);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CTestFileList list;
    ByteReader in(std::span<const std::uint8_t>(data, size));
    list.Read(in);
    const std::vector<TestFileInfo>& entries = list.GetEntries();

    const std::size_t n = std::min<std::size_t>(entries.size(), 6);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& a = entries[i].m_strName;
        Check(!CTestFileList::CompareNatural(a, a));
        for (std::size_t j = 0; j < n; ++j) {
            const std::string& b = entries[j].m_strName;
            Check(!(CTestFileList::CompareNatural(a, b) && CTestFileList::CompareNatural(b, a)));
            for (std::size_t k = 0; k < n; ++k) {
                const std::string& c = entries[k].m_strName;
                if (CTestFileList::CompareNatural(a, b) && CTestFileList::CompareNatural(b, c))
                    Check(CTestFileList::CompareNatural(a, c));
                if (Equivalent(a, b) && Equivalent(b, c))
                    Check(Equivalent(a, c));
            }
        }
    }

    ByteWriter out;
    list.Write(out);
    CTestFileList again;
    ByteReader back(out.data());
    Check(again.Read(back));
    Check(again.GetCount() == list.GetCount());

    for (const int mode : {CTestFileList::ByName, CTestFileList::ByDate, CTestFileList::ByTime}) {
        list.Sort(mode);
        Check(list.GetCount() == again.GetCount());
    }
    return 0;
}
