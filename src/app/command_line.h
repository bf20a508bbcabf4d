#pragma once
// The two questions a shell asks of any program, answered before anything starts.
#include <optional>
#include <string>
#include <vector>

// What to print for arguments (argv without the program's name) that ask for the
// version or for help; none for anything else, which goes to Qt as ever.
std::optional<std::string> command_line_answer(const std::vector<std::string>& arguments);
