#include "game/model/players/Roster.h"

#include "game/model/storage/Serialization.h"

#include <set>

namespace {

constexpr int k_greatestUniqueId = 1'000'000'000;

} // namespace

Roster::Roster() : m_current(makeHandle<Profile>()) {}

FHandle<Profile> Roster::createProfile(bool human)
{
    return makeHandle<Profile>(human, m_nextUniqueId++);
}

bool Roster::addProfile(const FHandle<Profile>& profile)
{
    if (std::ranges::count(m_profiles, profile->uniqueId(), &Profile::uniqueId) > 0)
        return true;
    if (m_profiles.size() == k_mostProfiles)
        return false;
    m_profiles.push_back(profile);
    return true;
}

void Roster::setCurrentProfile(const FHandle<Profile>& profile)
{
    m_current->mainProfile = false;
    m_current = profile;
    m_current->mainProfile = true;
    addProfile(m_current);
}

void Roster::removeProfile(std::size_t index)
{
    if (index >= m_profiles.size() || m_profiles.size() == 1)
        return;
    const bool wasCurrent = m_profiles[index] == m_current;
    m_profiles.erase(m_profiles.begin() + static_cast<std::ptrdiff_t>(index));
    if (wasCurrent)
        setCurrentProfile(m_profiles.front());
}

void Roster::serialize(FXmlSerializer& xml)
{
    std::vector<Profile> profiles;
    for (const auto& profile : m_profiles)
        profiles.push_back(*profile);
    serializeInRange(xml, "nextUniqueID", m_nextUniqueId, 1, k_greatestUniqueId);
    xml.serialize("profiles", profiles);
    if (xml.isReading())
        adoptLoadedProfiles(std::move(profiles));
}

void Roster::adoptLoadedProfiles(std::vector<Profile> loaded)
{
    m_profiles.clear();
    std::set<int> ids;
    for (Profile& profile : loaded) {
        if (profile.m_uniqueId < 1 || profile.m_uniqueId >= m_nextUniqueId || !ids.insert(profile.m_uniqueId).second)
            ids.insert(profile.m_uniqueId = m_nextUniqueId++);
        addProfile(makeHandle<Profile>(std::move(profile)));
    }
    if (m_profiles.empty())
        return;

    const auto main = std::ranges::find_if(m_profiles, &Profile::mainProfile);
    const FHandle<Profile> current = main == m_profiles.end() ? m_profiles.front() : *main;
    for (const auto& profile : m_profiles)
        profile->mainProfile = false;
    setCurrentProfile(current);
}
