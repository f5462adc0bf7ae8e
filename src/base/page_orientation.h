// The way a printed page is turned.
#pragma once

namespace lobrix {

enum class PageOrientation { Portrait, Landscape };

}  // namespace lobrix
