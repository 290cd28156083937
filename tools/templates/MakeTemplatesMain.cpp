// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Writes the integrity report templates into a folder:
//     tarvex-make-templates res/Dot
#include "IntegrityTemplates.h"

#include <cstdio>
#include <cstring>
#include <string>

// The command takes exactly one argument, the target folder. Any other count prints the usage line
// and exits with 2.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvex-make-templates FOLDER\n");
        return 2;
    }
    // A slash is appended, so "res/Dot" gives paths such as "res/Dot/" followed by each template's
    // file name.
    const std::string folder = std::string(argv[1]) + "/";
    for (const IntegrityTemplates::Template& t : IntegrityTemplates::All()) {
        int error = 0;
        // The first template that fails stops the run with exit code 1, after printing its path
        // and the errno text filled in by Write, so later templates are not written. Each path
        // that was written is printed to stdout.
        if (!t.package.Write(folder + t.fileName, error)) {
            std::fprintf(stderr, "%s: %s\n", (folder + t.fileName).c_str(), std::strerror(error));
            return 1;
        }
        std::printf("%s\n", (folder + t.fileName).c_str());
    }
    return 0;
}
