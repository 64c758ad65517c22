# vornik benchmarks are declared here.
