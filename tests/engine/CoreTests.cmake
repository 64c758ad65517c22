# (tests of this area are declared here with vornik_test())
