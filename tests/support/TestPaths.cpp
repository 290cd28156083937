// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "TestPaths.h"

#include "TestPathsOfThisBuild.h"

namespace {

// Puts one '/' between folder and name exactly as given; neither part is trimmed or checked.
std::string Join(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    path += '/';
    path += name;
    return path;
}

} // namespace

std::string SamplesDir()
{
    return Join(kTestSourceFolder, "samples");
}

std::string Sample(std::string_view name)
{
    return Join(SamplesDir(), name);
}

std::string TestData(std::string_view name)
{
    // Two joins: a source folder "src" and name "a.csv" give "src/tests/data/a.csv".
    return Join(Join(kTestSourceFolder, "tests/data"), name);
}

std::string TemplatesDir()
{
    return Join(kTestSourceFolder, "res/Dot");
}

std::string InspectProgram()
{
    // The build-written path comes back as it is, with nothing joined to it.
    return kTestInspectProgram;
}

std::string SampleGenProgram()
{
    return kTestSampleGenProgram;
}

std::string TarvexProgram()
{
    return kTestTarvexProgram;
}
