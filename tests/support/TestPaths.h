// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// The checkout's files and the build's programs that the tests read and run.
// The build writes their paths into one small file of the build tree
// (tarvex_test_paths) rather than onto each test's compile line: ccache keys
// a compile by its command line, so a test that named its checkout there
// would be compiled anew in every clone in another folder.
#include <string>
#include <string_view>

// The committed sample records (samples/), and one of them by file name.
std::string SamplesDir();
std::string Sample(std::string_view name);

// A file or folder of tests/data.
std::string TestData(std::string_view name);

// The Word templates of the integrity report (res/Dot).
std::string TemplatesDir();

// The built programs: tarvex-inspect, tarvex-samplegen and the program itself
// (empty in a build without it).
std::string InspectProgram();
std::string SampleGenProgram();
std::string TarvexProgram();
