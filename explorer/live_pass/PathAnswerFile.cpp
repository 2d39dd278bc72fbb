/*
 * Treats the file as a queue of answers: reads it whole, cuts off the first line and writes the
 * remainder back before returning that line.
 */
#include "explorer/live_pass/PathAnswerFile.h"

#include "file_replace/AtomicReplace.h"
#include "file_replace/FileOperations.h"

std::optional<std::string> PathAnswerFile::ask(PathPurpose, const std::string&) {
    FileOperations& ops = FileOperations::system();
    std::optional<std::string> text;
    if (!ops.read(path_, text) || !text || text->empty()) return std::nullopt;
    const size_t eol = text->find('\n');
    std::string answer = text->substr(0, eol);
    // A last line without a newline leaves an empty rest, so the next question is a cancel.
    const std::string rest = eol == std::string::npos ? "" : text->substr(eol + 1);
    std::string why;
    replaceAtomically(ops, path_, rest, why);  // a failure answers the same question again
    if (!answer.empty() && answer.back() == '\r') answer.pop_back();
    if (answer.empty()) return std::nullopt;
    return answer;
}
