// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportListLoader.h"

#include "CCasFile.h"
#include "MathOperation.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

bool CReportListLoader::LoadFromListFile(const std::string& listPath, std::vector<std::string>* refused)
{
    if (listPath.empty())
        return false;
    m_GroupList.Clear();
    std::ifstream in(listPath, std::ios::in | std::ios::binary);
    std::string line;
    while (in && std::getline(in, line)) {
        // Lists written on Windows end their lines with CR LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A list written here names the files as the file system does; one
        // written on the instruments' systems in GBK.
        std::error_code ec;
        const std::string path = std::filesystem::exists(line, ec) ? line : MathOperation::AnsiToWide(line);
        if (!AddDataFile(path) && refused != nullptr && !path.empty())
            refused->push_back(path);
    }
    return m_GroupList.GetCount() > 0;
}

bool CReportListLoader::AddDataFile(const std::string& path)
{
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return false;
    // About 165 KB: not on the stack.
    const auto record = std::make_unique<CCasFile>();
    if (!record->Read(path))
        return false;
    CReportPileItem item;
    record->GetPileItemInfo(item);
    item.SetOriginalFile(path);
    m_GroupList.AddItem(item);
    return true;
}
