// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "AnsiField.h"
#include "CCasFile.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A copy of the sample CASE result record P12.cas under another project and
// pile, its measured force and velocity scaled so that its capacities
// differ from the sample's. Written with the record's own writer.
inline void WriteCaseRecordCopy(const std::string& path, const std::string& project, const std::string& pile,
                                float scale)
{
    const auto record = std::make_unique<CCasFile>();
    ASSERT_TRUE(record->Read(Sample("P12.cas")));
    ResultInfoBlock info = record->GetInfo();
    SetAnsiField(info.projectName, project);
    SetAnsiField(info.pileId, pile);
    const auto data = std::make_unique<CasDataBlock>(record->GetCaseData());
    for (int i = 0; i < data->count && i < CasDataBlock::kMaxSamples; ++i) {
        data->force[static_cast<std::size_t>(i)] *= scale;
        data->zv[static_cast<std::size_t>(i)] *= scale;
    }
    record->SetMainBlocks(record->GetTag(), info, *data);
    ASSERT_TRUE(record->Write(path));
}
