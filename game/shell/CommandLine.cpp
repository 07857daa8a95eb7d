/*
 * Splits all arguments into words before matching, so a single argument holding "-win -nosound"
 * sets both switches; a repeated switch changes nothing, and an empty list leaves both false.
 */
#include "game/shell/CommandLine.h"

#include <sstream>
#include <strings.h>

CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    std::vector<std::string> words;
    for (const std::string& argument : arguments)
    {
        std::istringstream split(argument);
        for (std::string word; split >> word;)
            words.push_back(word);
    }
    for (const std::string& word : words)
    {
        if (strcasecmp(word.c_str(), "-win") == 0)
            line.windowed = true;
        else if (strcasecmp(word.c_str(), "-nosound") == 0)
            line.noSound = true;
    }
    return line;
}
