/*
 * Builds a session. Members start in declaration order, so commands_ and link_ receive project,
 * settings and texts that already exist.
 */
#include "workflow/session.h"

Session::Session(SerialPort& port, Frontend& frontend, BusyState& busy, const TextTable& texte,
                 const Settings& settings, LinkSetup setup)
    : frontend_(frontend), busy_(busy), texte_(texte), settings_(settings),
      commands_(project_, settings_, dialog_state_, frontend, texte_),
      link_(port, frontend, busy, texte_, std::move(setup)) {}
