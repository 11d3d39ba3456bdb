#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// What an outside service throws when a call on it fails (a network library refusing a switch,
// a service that is not set up). Game code that must carry on past such a failure catches it
// where it calls the service; nothing lets it cross a component boundary.
class ServiceError : public std::runtime_error {
 public:
  explicit ServiceError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
