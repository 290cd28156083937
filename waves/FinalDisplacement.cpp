// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "FinalDisplacement.h"

#include "CWaveSeries.h"
#include "DataFileType.h"

// Only the exact Qtv type takes the last sample; any other fileType value, known or not, takes the
// tail mean.
float FinalDisplacement(const CWaveSeries& displacement, int fileType)
{
    return fileType == DataFileType::Qtv ? displacement.LastValue() : displacement.TailMean();
}
