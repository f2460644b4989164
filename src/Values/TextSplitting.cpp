#include "Values/ValueReaders.h"

namespace quillon {

std::vector<std::string> split(const std::string& text, const std::string& delimiters) {
    std::vector<std::string> pieces;
    std::size_t start = text.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        const std::size_t end = text.find_first_of(delimiters, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = text.find_first_not_of(delimiters, end);
    }
    return pieces;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    return split(text, separator, pieces);
}

std::vector<std::string> split(const std::string& text, char separator, std::vector<std::string>& pieces) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

void removeSubstrs(std::string& text, const std::string& pattern) {
    if (pattern.empty()) return;
    // Erasing can only make a new occurrence across the place where the text closed up, so the search
    // goes on from just before it rather than from the start; the result is the same.
    std::size_t from = 0;
    for (std::size_t found = text.find(pattern); found != std::string::npos;
         found = text.find(pattern, from)) {
        text.erase(found, pattern.size());
        from = found >= pattern.size() - 1 ? found - (pattern.size() - 1) : 0;
    }
}

} // namespace quillon
