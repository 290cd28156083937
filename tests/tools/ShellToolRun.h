// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// Runs a command through the shell, as a script on a build server runs the
// tool: its arguments handed on as bytes, each in single quotes.
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

struct ShellToolRun {
    int exitCode = -1;
    std::string output;
};

// An argument as the shell takes it whole, whatever it holds: in single
// quotes, a quote in it closed, escaped and opened again (a temporary
// folder named "it's tmp").
inline std::string ShellQuoted(const std::string& arg)
{
    std::string quoted = "'";
    for (const char c : arg)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// command, then the quoted arguments, then redirect (" 2>&1" to read the
// errors with the output); what the command wrote to its standard output.
inline ShellToolRun RunThroughShell(std::string command, const std::vector<std::string>& args,
                                    const char* redirect)
{
    for (const std::string& arg : args)
        command += " " + ShellQuoted(arg);
    command += redirect;
    ShellToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
