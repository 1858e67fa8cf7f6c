#pragma once

#include "game/model/players/Profile.h"

/// The players of this computer, in the order they were made: the content of the save file.
class Roster {
public:
    static constexpr std::size_t k_mostProfiles = 12;

    Roster();

    const ProfileList& profiles() const { return m_profiles; }
    /// Never empty. Until a contestant has been made it is a stand-in that is not in the list.
    const FHandle<Profile>& currentProfile() const { return m_current; }

    /// A profile with an id that no other has had. It is saved only once it has been added.
    FHandle<Profile> createProfile(bool human = true);
    /// False when the list is full. A profile that is in it already stays where it is.
    bool addProfile(const FHandle<Profile>& profile);
    /// Adds the profile too, if there is room.
    void setCurrentProfile(const FHandle<Profile>& profile);
    /// The last profile stays. When the current one goes, the first takes over.
    void removeProfile(std::size_t index);

    void serialize(FXmlSerializer& xml);

private:
    void adoptLoadedProfiles(std::vector<Profile> loaded);

    ProfileList m_profiles;
    FHandle<Profile> m_current;
    int m_nextUniqueId = 1;
};
