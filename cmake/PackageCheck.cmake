# Read by cpack before it builds or installs anything (CPACK_PROJECT_CONFIG_FILE): refuses to
# package a build that was configured without a tool that makes one of the package's files.
if(CPACK_RC_MISSING)
  list(JOIN CPACK_RC_MISSING "; " what)
  message(FATAL_ERROR "cannot package this build: ${what}. "
                      "Install what is missing and configure the build again.")
endif()
