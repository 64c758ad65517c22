# Host tests are declared here with vornik_test().
