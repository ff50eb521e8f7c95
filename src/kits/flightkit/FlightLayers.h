#pragma once
// Physics layers the flight kit uses.
namespace kes::flight {

// Gun rounds and missiles: they pass through each other.
inline constexpr int kProjectileLayer = 8;

}  // namespace kes::flight
