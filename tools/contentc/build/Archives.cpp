#include "contentc/build/Archives.h"

#include <algorithm>
#include <filesystem>

namespace contentc {
namespace {

constexpr Archive k_archives[] = {Archive::k_main, Archive::k_english, Archive::k_french};

bool isUpToDate(const std::string& folder, const std::string& stampPath, const std::string& key)
{
    const auto exists = [&](Archive archive) {
        return std::filesystem::exists(folder + '/' + archiveFileName(archive));
    };
    return std::ranges::all_of(k_archives, exists) && std::filesystem::exists(stampPath) &&
           asText(readDiskFile(stampPath)) == key;
}

} // namespace

bool buildArchives(const JobGraph& jobs, const JobCache& cache, const JobGraph::RunOptions& options,
                   const std::string& folder)
{
    const std::string stampPath = folder + "/.content-key";
    const std::string key = cache.keyWithTools(jobs.key());
    if (isUpToDate(folder, stampPath, key))
        return false;

    PackedOutput files = jobs.run(cache, options);
    std::ranges::sort(files, {}, [](const PackedFile& file) -> const std::string& { return file.member.name; });
    std::filesystem::remove(stampPath);
    for (const Archive archive : k_archives) {
        std::vector<FZipMember> members;
        for (PackedFile& file : files) {
            if (file.archive == archive)
                members.push_back(std::move(file.member));
        }
        writeWholeFile(folder + '/' + archiveFileName(archive), writeZipArchive(members));
    }
    writeWholeFile(stampPath, asBytes(key));
    return true;
}

std::string archiveFileName(Archive archive)
{
    for (const Language language : {Language::k_english, Language::k_french}) {
        if (archive == archiveOf(language))
            return fmt::format("VLVOOnline_{}.zip", static_cast<int>(language));
    }
    return "VLVOOnline.zip";
}

} // namespace contentc
