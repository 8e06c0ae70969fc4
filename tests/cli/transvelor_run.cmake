# What the scripts that run transvelor as a user would share: run it (under the cross
# build's emulator, Wine, for the Windows build) and check its exit status and what it
# printed. Needs TRANSVELOR, EMULATOR (a list) and CASE.

function(fail message)
  message(FATAL_ERROR "${CASE}: ${message}\n--- stdout:\n${out}\n--- stderr:\n${err}")
endfunction()

# transvelor_run(ARGUMENTS...): sets rc, out and err (lines ended with LF only).
function(transvelor_run)
  execute_process(COMMAND ${EMULATOR} ${TRANSVELOR} ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr INPUT_FILE /dev/null)
  # The Windows build ends its lines with CR LF.
  string(REPLACE "\r\n" "\n" stdout "${stdout}")
  string(REPLACE "\r\n" "\n" stderr "${stderr}")
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${stdout}" PARENT_SCOPE)
  set(err "${stderr}" PARENT_SCOPE)
endfunction()

function(expect_status expected)
  if(NOT rc EQUAL expected)
    fail("exit status ${rc}, expected ${expected}")
  endif()
endfunction()

function(expect_match regex text)
  if(NOT text MATCHES "${regex}")
    fail("expected to match: ${regex}")
  endif()
endfunction()

# run_cases(CASE...): each CASE is "status|regex for standard output|regex for standard
# error|arguments separated by commas"; an empty regex wants that stream empty. Runs each and
# fails on the first that does not end as expected.
function(run_cases)
  foreach(c ${ARGN})
    string(REPLACE "|" ";" parts "${c}")
    list(GET parts 0 status)
    list(GET parts 1 out_regex)
    list(GET parts 2 err_regex)
    list(GET parts 3 arguments)
    string(REPLACE "," " " shown "${arguments}")
    string(REPLACE "," ";" arguments "${arguments}")
    transvelor_run(${arguments})
    set(why "")
    if(NOT rc EQUAL status)
      set(why "exit status ${rc}, expected ${status}")
    elseif(out_regex STREQUAL "" AND NOT out STREQUAL "")
      set(why "expected nothing on standard output")
    elseif(NOT out MATCHES "${out_regex}")
      set(why "standard output does not match: ${out_regex}")
    elseif(err_regex STREQUAL "" AND NOT err STREQUAL "")
      set(why "expected nothing on standard error")
    elseif(NOT err MATCHES "${err_regex}")
      set(why "standard error does not match: ${err_regex}")
    endif()
    if(why)
      fail("transvelor ${shown}: ${why}")
    endif()
  endforeach()
endfunction()
