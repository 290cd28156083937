// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// One optimised letter of the fit: which parameter group ('R', 'Q', 'J', 'Z',
// 'B', 'O'), which shape kind it lays over which segment range, and where its
// parameters sit in the parameter vector.
struct COptDescriptor {
    int first = -1;   // first segment of the range
    int last = -1;    // last segment of the range
    char letter = ' ';
    int kind = -1;    // shape kind, as the letter's group knows it
    int offset = -1;  // of its first parameter in the vector; -1 when it has none
    int count = 0;    // number of parameters
    int enabled = 0;
};
