#include "projecttool/Commands.h"

namespace lumo {

const std::vector<ProjectToolCommand>& projectToolCommands() {
  static const std::vector<ProjectToolCommand> commands = {
      {"info", runInfoCommand}, {"extract", runExtractCommand}, {"pack", runPackCommand}, {"thumbnail", runThumbnailCommand}};
  return commands;
}

}  // namespace lumo
