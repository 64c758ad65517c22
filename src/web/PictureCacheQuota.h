#pragma once
// The cap on the pictures the game keeps in the page's storage: the illustrations and answer
// pictures downloaded during a run are cached as files in one folder, which the browser keeps
// with the rest of the saved folder. Once they take more than the cap, the oldest go first;
// a picture that is gone is downloaded again when it is next shown.

#include <cstdint>
#include <string>

namespace web {

class PictureCacheQuota {
public:
    /// The cap of a page that names none (at least twice the largest picture the game accepts,
    /// so that the picture written last always stays).
    static constexpr std::uintmax_t kDefaultBytes = 32u * 1024u * 1024u;

    PictureCacheQuota(std::string folder, std::uintmax_t capBytes);

    /// Removes the oldest files of the folder (by their last write, then by name) until the
    /// rest take no more than the cap. A folder that is not there holds nothing to remove; a
    /// file that cannot be removed is logged and left.
    void trim() const;

private:
    std::string folder_;
    std::uintmax_t capBytes_;
};

}  // namespace web
