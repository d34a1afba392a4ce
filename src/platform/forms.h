// The text-mode forms layer, drawn on the machine's forms screen (mode 82).
#pragma once

namespace pc98 {

class Machine;

class FormsLayer {
 public:
  explicit FormsLayer(Machine& machine) : machine_(machine) {}

 private:
  Machine& machine_;
};

}  // namespace pc98
