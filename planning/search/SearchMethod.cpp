/*
 * Finds a search method by exact name and lists the names, both straight from kSearchMethods.
 */
#include "planning/search/SearchMethod.h"

#include <string>

const SearchMethod* findSearchMethod(std::string_view name) {
    for (const SearchMethod& method : kSearchMethods) {
        if (name == method.name) return &method;
    }
    return nullptr;
}

std::string searchMethodNames() {
    std::string names;
    for (size_t k = 0; k < kSearchMethodCount; ++k) {
        // With six rows, k = 5 gets " or " and k = 1 to 4 a comma.
        if (k > 0) names += k + 1 == kSearchMethodCount ? " or " : ", ";
        names += kSearchMethods[k].name;
    }
    return names;
}
