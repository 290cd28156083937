// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// The paths of this checkout and this build, defined in the file the build
// writes (cmake/TarvexTestPaths.cmake); read through TestPaths.h.
extern const char* const kTestSourceFolder;
extern const char* const kTestInspectProgram;
extern const char* const kTestSampleGenProgram;
extern const char* const kTestTarvexProgram;
