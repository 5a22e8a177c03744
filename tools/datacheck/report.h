// What the checker found: errors (rules broken), warnings (legal but likely
// unintended) and resources that are not there yet.
#pragma once

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace datacheck {

class cReport {
public:
    void Error(const std::string& where, const std::string& what) { Print("error", where, what, m_Errors); }
    void Warning(const std::string& where, const std::string& what) {
        Print("warning", where, what, m_Warnings);
    }
    // A name the game looks up that no file provides. Categories listed as
    // required make it an error unless the item is known to come later; the
    // other categories belong to content still to come.
    void Missing(const std::string& category, const std::string& what, bool later = false) {
        if (!m_Seen.insert(category + what).second) return;
        if (m_Required.count(category) && !later) {
            Error(category, "missing " + what);
        } else {
            std::printf("missing (later): %s %s\n", category.c_str(), what.c_str());
            ++m_Later;
        }
    }
    void Require(const std::string& category) { m_Required.insert(category); }
    int Errors() const { return m_Errors; }
    int Warnings() const { return m_Warnings; }
    int Later() const { return m_Later; }

private:
    static void Print(const char* kind, const std::string& where, const std::string& what, int& counter) {
        std::printf("%s: %s: %s\n", kind, where.c_str(), what.c_str());
        ++counter;
    }
    int m_Errors = 0, m_Warnings = 0, m_Later = 0;
    std::set<std::string> m_Required, m_Seen;
};

}  // namespace datacheck
