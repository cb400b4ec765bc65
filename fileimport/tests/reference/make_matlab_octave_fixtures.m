% Writes the MAT files that Octave saves for the MATLAB reader's tests into
% ../data/matlab/ (run from this folder: octave --no-gui -q make_matlab_octave_fixtures.m).
% make_matlab_fixtures.py then writes the tables that scipy.io.loadmat reads
% from them. The tests never run Octave.
X = [1.5 -2 3; 4 NaN 6; 7 8 Inf; -0.25 1e10 1234567.8; 0 -1e-7 42];
VARNAM = ['width '; 'height'; 'depth '];
OBSNAM = ['obs1'; 'obs2'; 'obs3'; 'obs4'; 'obs5'];
OBSNUM = [11; 12; 13; 14; 15];
out = '../data/matlab/';
save('-v4', [out 'octave_v4.mat'], 'X', 'OBSNUM', 'OBSNAM', 'VARNAM');
save('-v6', [out 'octave_v6.mat'], 'X', 'VARNAM', 'OBSNAM');
save('-v7', [out 'octave_v7.mat'], 'X', 'VARNAM', 'OBSNAM');
Y = int16([1 -2; 300 4]);
Z = single([0.5; 0.25]);
save('-v7', [out 'octave_v7_several.mat'], 'X', 'Y', 'Z');
