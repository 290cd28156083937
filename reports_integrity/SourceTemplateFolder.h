// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// The integrity report's Word templates in the sources (res/Dot), for the
// program run from the build tree. Defined in a file the build writes
// (reports_integrity/CMakeLists.txt), so that no compile of the library
// names the checkout's folder on its command line.
const char* SourceTemplateFolder();
