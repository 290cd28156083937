// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

class CWaveSeries;

// DFN, the final displacement of a blow (mm), by the type of the open record
// (DataFileType): the last sample for a single-blow QTV record, the mean of
// the last 100 samples for every other record.
float FinalDisplacement(const CWaveSeries& displacement, int fileType);
