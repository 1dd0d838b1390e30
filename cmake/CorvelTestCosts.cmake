# Read by ctest after the discovered tests of the test binaries: how long each test takes, so that a parallel run
# with no timing data of its own yet (a fresh clone) starts the longest first and does not end waiting on one long
# test started last. ctest prefers a COST set here to the times it measured, so the figures are the tests' measured
# seconds. The whole binaries carry their own, higher, cost.

# An end-to-end test (an editor and an emulator, real timers) takes several times a GUI test.
foreach(_corvel_test IN LISTS corvel_e2e_tests_TESTS)
    set_tests_properties("${_corvel_test}" PROPERTIES COST 5)
endforeach()

# The long ones, by name, with their seconds measured at ctest -j6 on two loaded CPUs.
set(_corvel_long_tests
    FirmwareUploadE2E.AFiveMegabyteUploadWithALateAnswerRebootsOnlyAfterProgramming=50
    ConnectAnalyserE2E.ConnectingWithoutSyncLeavesTheConsolesAnalyserAlone=36
    AppShell.AQuitWhileTheSynchronisationQuestionIsOpenKeepsTheSessionAndStartsNoPass=28
    LinkKeepsValues.TheSynchronizeButtonWithTicksWhileItsWindowComesUpSendsTheShowWhole=25
    LinkKeepsValues.PcToMixerWithTicksWhileItsWindowComesUpSendsTheShowWhole=20
    ConsoleChangesE2E.AReconnectWithTheChannelTabShownKeepsTheConsolesDcaAndMuteAssignments=19
    ConsoleChangesE2E.AReconnectWithTheMainTabShownKeepsTheConsolesDcaAndMuteAssignments=17
    SyncMeters.SilentMixerGoesOfflineAfterTenSecondsAndAutoConnectReconnects=15
    AppShell.EverySignalKeepsTheSessionAndExitsWithZero=15
    EffectEchoE2E.EveryAlgorithmsControlsKeepTheValueSetAfterTheMixersAnswer=13
    AppShell.AFailedSaveOnASignalQuitIsToldOnStandardErrorAndExitsWithOne=13
    LinkKeepsValues.ANodeWhoseEveryEchoIsDroppedIsReportedAsUnconfirmed=12
    FirmwareUploadE2E.LateSilentAndRefusedAnswersCountOnlyForTheirOwnSend=12
    KeyFocusTest.OnlyTextBoxesAndTheHomesTakeTheFocus=10
    AppShell.EveryQuitWritesTheStateAndTheKeyMap=10
)
set(_corvel_known ${corvel_model_tests_TESTS} ${corvel_link_tests_TESTS} ${corvel_gui_tests_TESTS}
    ${corvel_e2e_tests_TESTS})
foreach(_corvel_entry IN LISTS _corvel_long_tests)
    string(REGEX MATCH "^(.*)=([0-9]+)$" _corvel_match "${_corvel_entry}")
    set(_corvel_test "${CMAKE_MATCH_1}")
    set(_corvel_cost "${CMAKE_MATCH_2}")
    # A test renamed or removed since the figures were taken is skipped (setting a property of an unknown test
    # would be an error).
    list(FIND _corvel_known "${_corvel_test}" _corvel_at)
    if(NOT _corvel_at EQUAL -1)
        set_tests_properties("${_corvel_test}" PROPERTIES COST "${_corvel_cost}")
    endif()
endforeach()
