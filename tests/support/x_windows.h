// x_windows.h: finding a program's top-level windows on an X server and asking them to close, as a window manager would.
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace x_windows {

inline xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  // only_if_exists is 0, so the server creates the atom if it does not exist yet; a failed request
  // yields no reply, and the function then answers XCB_ATOM_NONE.
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  // Replies from xcb are allocated with malloc and belong to the caller, hence free, which also
  // accepts a null reply.
  std::free(r);
  return atom;
}

// The program's mapped top-level windows, found by their _NET_WM_PID.
inline std::vector<xcb_window_t> WindowsOf(xcb_connection_t* c, pid_t pid) {
  std::vector<xcb_window_t> found;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID");
  // Only the first screen's root and its direct children are searched, so a window that a window
  // manager has reparented into a frame is not among them.
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr);
  if (tree == nullptr) return found;
  xcb_window_t* children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
    // A null reply means the window is gone; it is skipped just like an unmapped window.
    const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    if (!mapped) continue;
    xcb_get_property_reply_t* property =
        xcb_get_property_reply(c, xcb_get_property(c, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    // The value is read only after checking that it is exactly one 32-bit CARDINAL (4 bytes).
    if (property && xcb_get_property_value_length(property) == 4 &&
        *static_cast<std::uint32_t*>(xcb_get_property_value(property)) == static_cast<std::uint32_t>(pid)) {
      found.push_back(children[i]);
    }
    std::free(property);
  }
  std::free(tree);
  return found;
}

// What a window manager sends when the close box is clicked.
inline void RequestClose(xcb_connection_t* c, xcb_window_t window) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = Atom(c, "WM_PROTOCOLS");
  event.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  // With propagate 0 and an empty event mask, the event goes to the client that created the
  // window; flushing sends it at once instead of leaving it buffered.
  xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  xcb_flush(c);
}

}  // namespace x_windows
