/*
 * Keeps the named methods in an ordered map. `add` throws `std::logic_error` when the kinds and
 * rules lengths differ or the name is already entered. `find` returns a pointer into the map, or
 * null for an unknown name.
 */
#include "appserver/methods/methodtable.h"

#include <cstring>
#include <stdexcept>

namespace appserver {

void MethodTable::add(const std::string &name, const char *kinds, const char *rules, Handler handler)
{
    if (std::strlen(kinds) != std::strlen(rules))
        throw std::logic_error("TServerMethods1." + name + ": a rule for every parameter");
    // `emplace` leaves an existing entry untouched and reports false, which is what turns a second
    // `add` of one name into an error.
    if (!m_methods.emplace(name, Method{kinds, rules, handler}).second)
        throw std::logic_error("TServerMethods1." + name + " entered twice");
}

const Method *MethodTable::find(const std::string &name) const
{
    const auto it = m_methods.find(name);
    return it == m_methods.end() ? nullptr : &it->second;
}

} // namespace appserver
