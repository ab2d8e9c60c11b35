#pragma once

namespace Kelvane::Scripts::CommonScreen {

// Which buttons the notice popup shows: Close its OK button (closeObj), Option its OK-notice and cancel
// buttons (noticeObj).
enum class NotificationType { Close = 0, Option = 1 };

} // namespace Kelvane::Scripts::CommonScreen
