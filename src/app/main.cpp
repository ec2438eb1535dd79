#include "app/app_runner.h"

int main(int argc, char** argv) {
  return app::RunApp(argc, argv);
}
